/*
 * Opens, creates, reads, writes, reserves room for, locks and closes files through the system's
 * own calls, with one set of definitions for Windows and one for POSIX. OpenForReading and Create
 * return an object that carries the outcome and, on failure, the system's reason; check the
 * outcome first, because apart from Close the operations use the handle without testing it. Each
 * object owns at most one handle: a move hands it over and leaves the source with none, and the
 * destructor closes what is left.
 */
#include "system_file.h"

#include <cerrno>
#include <system_error>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace velmarch {

namespace fs = std::filesystem;

std::string PathText(const fs::path& path) {
  // u8string yields char8_t, which std::string does not take directly, so the units are copied one
  // by one. On Windows this gives UTF-8, whereas path.string() would go through the code page and
  // could fail on some names.
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}

#ifdef _WIN32

// Reads the thread's last error, so it must be called before any other system call can overwrite
// it.
std::string LastSystemError() { return std::system_category().message(static_cast<int>(GetLastError())); }

namespace {

// What an open handle names: a folder (opened with backup semantics), a disk file, or something else.
SystemFile::Kind KindOf(HANDLE handle) {
  // Folders count as disk files here, so they pass on to the attribute check; pipes and consoles
  // stop at this line.
  if (GetFileType(handle) != FILE_TYPE_DISK) return SystemFile::Kind::kOther;
  BY_HANDLE_FILE_INFORMATION information{};
  // A handle whose attributes cannot be read counts as kOther, which ReadSmallFile refuses.
  if (!GetFileInformationByHandle(handle, &information)) return SystemFile::Kind::kOther;
  return (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? SystemFile::Kind::kFolder
                                                                         : SystemFile::Kind::kRegular;
}

}  // namespace

SystemFile SystemFile::OpenForReading(const fs::path& file) {
  SystemFile opened;
  // Backup semantics let a folder open, so that it is reported as one rather than as access denied.
  // Others may go on reading and writing meanwhile, as with the C library's fopen.
  HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    // A missing folder on the way counts as a missing file too, so a caller can tell "not there"
    // from "there but cannot be opened".
    opened.m_outcome = code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ? Outcome::kMissing : Outcome::kFailed;
    opened.m_error = LastSystemError();
    return opened;
  }
  opened.m_handle = handle;
  opened.m_outcome = Outcome::kOpened;
  opened.m_kind = KindOf(handle);
  return opened;
}

// The unnamed parameter is the POSIX permission mode, which has no use here.
SystemFile SystemFile::Create(const fs::path& file, Creation creation, unsigned) {
  SystemFile opened;
  const DWORD disposition = creation == Creation::kNewOnly ? CREATE_NEW
                            : creation == Creation::kKeep  ? OPEN_ALWAYS
                                                           : CREATE_ALWAYS;
  // A kept file is shared, so that a second program can open it to find it locked.
  const DWORD sharing = creation == Creation::kKeep ? FILE_SHARE_READ | FILE_SHARE_WRITE : 0;
  HANDLE handle =
      CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, sharing, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    // Looked at only after a failure: CREATE_ALWAYS and OPEN_ALWAYS set ERROR_ALREADY_EXISTS even
    // when they succeed on an existing file.
    const DWORD code = GetLastError();
    opened.m_outcome = code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS ? Outcome::kExists : Outcome::kFailed;
    opened.m_error = LastSystemError();
    return opened;
  }
  opened.m_handle = handle;
  opened.m_outcome = Outcome::kOpened;
  opened.m_kind = Kind::kRegular;
  return opened;
}

Result<std::string> SystemFile::ReadAtMost(std::size_t maxBytes) {
  // One byte more than the limit, so the caller can tell a full file from one too large. With
  // maxBytes 10, a 10-byte file returns 10 bytes and a 5000-byte file returns 11, which
  // ReadSmallFile then refuses.
  std::string contents(maxBytes + 1, '\0');
  std::size_t filled = 0;
  while (filled < contents.size()) {
    DWORD got = 0;
    const DWORD wanted = static_cast<DWORD>(contents.size() - filled);
    if (!ReadFile(static_cast<HANDLE>(m_handle), contents.data() + filled, wanted, &got, nullptr)) {
      return Refusal{LastSystemError()};
    }
    if (got == 0) break;
    filled += got;
  }
  contents.resize(filled);
  return contents;
}

Result<void> SystemFile::WriteAndFlush(std::string_view contents) {
  DWORD written = 0;
  // The checks run in order, so the flush happens only once the whole contents are written. Empty
  // contents write nothing but are still flushed.
  const bool ok = WriteFile(static_cast<HANDLE>(m_handle), contents.data(), static_cast<DWORD>(contents.size()),
                            &written, nullptr) &&
                  written == contents.size() && FlushFileBuffers(static_cast<HANDLE>(m_handle));
  return ok ? Passed() : Refusal{LastSystemError()};
}

Result<void> SystemFile::Reserve(std::uint64_t bytes, Room room) {
  const auto handle = static_cast<HANDLE>(m_handle);
  if (room == Room::kAsSize) {
    LARGE_INTEGER end{};
    end.QuadPart = static_cast<LONGLONG>(bytes);
    const bool ok = SetFilePointerEx(handle, end, nullptr, FILE_BEGIN) && SetEndOfFile(handle);
    // SetEndOfFile cuts or extends at the file pointer, so the pointer was moved to the end; it
    // goes back to the start, or the next write would land after the reserved room.
    LARGE_INTEGER start{};
    SetFilePointerEx(handle, start, nullptr, FILE_BEGIN);
    return ok ? Passed() : Refusal{LastSystemError()};
  }
  FILE_ALLOCATION_INFO allocation{};
  allocation.AllocationSize.QuadPart = static_cast<LONGLONG>(bytes);
  if (SetFileInformationByHandle(handle, FileAllocationInfo, &allocation, sizeof allocation)) return Passed();
  const DWORD code = GetLastError();
  // A file system that keeps no room beyond a file's end says so; a full disk is what matters.
  return code == ERROR_DISK_FULL || code == ERROR_HANDLE_DISK_FULL ? Refusal{LastSystemError()} : Passed();
}

Result<SystemFile::Lock> SystemFile::TryLock() {
  // The zeroed structure gives offset 0 and the call asks for one byte, which stands for the whole
  // file. Windows allows a lock past the end, so an empty file can be locked too.
  OVERLAPPED whole{};
  if (LockFileEx(static_cast<HANDLE>(m_handle), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole)) {
    return Lock::kTaken;
  }
  const DWORD code = GetLastError();
  if (code == ERROR_LOCK_VIOLATION || code == ERROR_SHARING_VIOLATION) return Lock::kInUse;
  return Refusal{LastSystemError()};
}

Result<void> SystemFile::Close() {
  if (m_handle == nullptr) return Passed();
  // The member is cleared as the handle is closed, so a later Close or the destructor cannot close
  // the same value again after the system has given it to another file.
  const bool ok = CloseHandle(static_cast<HANDLE>(std::exchange(m_handle, nullptr)));
  return ok ? Passed() : Refusal{LastSystemError()};
}

SystemFile::SystemFile(SystemFile&& other) noexcept
    : m_outcome(other.m_outcome),
      m_error(std::move(other.m_error)),
      m_kind(other.m_kind),
      m_handle(std::exchange(other.m_handle, nullptr)) {}

SystemFile& SystemFile::operator=(SystemFile&& other) noexcept {
  // Without this test a self-assignment would close the handle it is meant to keep.
  if (this != &other) {
    static_cast<void>(Close());
    m_outcome = other.m_outcome;
    m_error = std::move(other.m_error);
    m_kind = other.m_kind;
    m_handle = std::exchange(other.m_handle, nullptr);
  }
  return *this;
}

#else

// errno holds only the latest failure, so call this directly after the call that failed.
std::string LastSystemError() { return std::generic_category().message(errno); }

SystemFile SystemFile::OpenForReading(const fs::path& file) {
  SystemFile opened;
  // Non-blocking: opening a FIFO would otherwise wait for a writer for good. Reads of a regular file
  // are not affected by the flag.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    // A file where a folder should be on the way is a missing folder too, as on Windows.
    opened.m_outcome = errno == ENOENT || errno == ENOTDIR ? Outcome::kMissing : Outcome::kFailed;
    opened.m_error = LastSystemError();
    return opened;
  }
  opened.m_fd = fd;
  struct stat status {};
  if (::fstat(fd, &status) != 0) {
    // The descriptor already belongs to the object, so the destructor closes it although the
    // outcome is kFailed.
    opened.m_outcome = Outcome::kFailed;
    opened.m_error = LastSystemError();
    return opened;
  }
  opened.m_outcome = Outcome::kOpened;
  opened.m_kind = S_ISREG(status.st_mode) ? Kind::kRegular : S_ISDIR(status.st_mode) ? Kind::kFolder : Kind::kOther;
  return opened;
}

// Opens for writing only, so ReadAtMost needs an object from OpenForReading. The process's umask
// narrows mode: 0644 under a umask of 077 creates the file as 0600.
SystemFile SystemFile::Create(const fs::path& file, Creation creation, unsigned mode) {
  SystemFile opened;
  // O_EXCL also refuses a symbolic link in the file's place, dangling or not.
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC |
                    (creation == Creation::kNewOnly ? O_EXCL : creation == Creation::kReplace ? O_TRUNC : 0);
  const int fd = ::open(file.c_str(), flags, static_cast<mode_t>(mode));
  if (fd < 0) {
    // EEXIST comes from O_EXCL, so kExists answers a kNewOnly request.
    opened.m_outcome = errno == EEXIST ? Outcome::kExists : Outcome::kFailed;
    opened.m_error = LastSystemError();
    return opened;
  }
  opened.m_fd = fd;
  opened.m_outcome = Outcome::kOpened;
  opened.m_kind = Kind::kRegular;
  return opened;
}

Result<std::string> SystemFile::ReadAtMost(std::size_t maxBytes) {
  std::string contents(maxBytes + 1, '\0');
  std::size_t filled = 0;
  while (filled < contents.size()) {
    const ssize_t got = ::read(m_fd, contents.data() + filled, contents.size() - filled);
    // A signal arrived before any byte was read; nothing is lost, so the read is repeated.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      return Refusal{LastSystemError()};
    }
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  contents.resize(filled);
  return contents;
}

Result<void> SystemFile::WriteAndFlush(std::string_view contents) {
  while (!contents.empty()) {
    const ssize_t written = ::write(m_fd, contents.data(), contents.size());
    // A write may take only part: if 4096 of 10000 bytes go out, the view shrinks to the remaining
    // 5904 and the loop goes on. An interrupted write leaves the view as it was and is retried.
    if (written > 0) contents.remove_prefix(static_cast<std::size_t>(written));
    if (written < 0 && errno != EINTR) return Refusal{LastSystemError()};
  }
  return ::fsync(m_fd) == 0 ? Passed() : Refusal{LastSystemError()};
}

Result<void> SystemFile::Reserve(std::uint64_t bytes, Room room) {
  const auto length = static_cast<off_t>(bytes);
  if (room == Room::kAsSize) {
    // Returns the error number instead of setting errno, so the message is made from the result.
    // The file offset does not move, so later writes start where they would have.
    const int failure = ::posix_fallocate(m_fd, 0, length);
    return failure == 0 ? Passed() : Refusal{std::generic_category().message(failure)};
  }
#ifdef FALLOC_FL_KEEP_SIZE
  // Sets blocks aside while the file's reported size stays the same. A full disk is refused below;
  // only a file system or kernel without this call goes on to the fallback.
  if (::fallocate(m_fd, FALLOC_FL_KEEP_SIZE, 0, length) == 0) return Passed();
  if (errno != EOPNOTSUPP && errno != ENOSYS) return Refusal{LastSystemError()};
#endif
  // No room beyond the end on this file system: an empty file checks that there is room now, then
  // gives it back. One with contents is left alone, lest a crash leave it padded with zeros.
  struct stat status {};
  if (::fstat(m_fd, &status) != 0) return Refusal{LastSystemError()};
  if (status.st_size != 0) return Passed();
  const int failure = ::posix_fallocate(m_fd, 0, length);
  // Truncates even after a failed reservation, which may have grown the file part of the way.
  // Cutting to 0 loses nothing, since the size was just found to be 0.
  const bool restored = ::ftruncate(m_fd, 0) == 0;
  if (failure != 0) return Refusal{std::generic_category().message(failure)};
  return restored ? Passed() : Refusal{LastSystemError()};
}

Result<SystemFile::Lock> SystemFile::TryLock() {
  // The lock belongs to this opening of the file, so a second opening finds it in use even within
  // the same program. It lasts until the descriptor is closed.
  if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) return Lock::kTaken;
  if (errno == EWOULDBLOCK) return Lock::kInUse;
  return Refusal{LastSystemError()};
}

Result<void> SystemFile::Close() {
  // -1 marks "nothing open", because 0 is a valid descriptor.
  if (m_fd < 0) return Passed();
  return ::close(std::exchange(m_fd, -1)) == 0 ? Passed() : Refusal{LastSystemError()};
}

SystemFile::SystemFile(SystemFile&& other) noexcept
    : m_outcome(other.m_outcome),
      m_error(std::move(other.m_error)),
      m_kind(other.m_kind),
      m_fd(std::exchange(other.m_fd, -1)) {}

SystemFile& SystemFile::operator=(SystemFile&& other) noexcept {
  if (this != &other) {
    // Releases the descriptor held so far, which would otherwise leak when overwritten; the result
    // of that close is dropped.
    static_cast<void>(Close());
    m_outcome = other.m_outcome;
    m_error = std::move(other.m_error);
    m_kind = other.m_kind;
    m_fd = std::exchange(other.m_fd, -1);
  }
  return *this;
}

#endif

// A failed close goes unnoticed here, so a writer that must know calls Close itself first, as
// WriteAndFlush in durable_file.cpp does.
SystemFile::~SystemFile() { static_cast<void>(Close()); }

}  // namespace velmarch
