#include "durable_file.h"

#include <cerrno>
#include <system_error>

#include "system_file.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace velmarch {
namespace {

namespace fs = std::filesystem;

// The folder that holds file; the current one for a bare name.
fs::path FolderOf(const fs::path& file) {
  const fs::path folder = file.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

#ifdef _WIN32

// Renames from to to, replacing to only when asked (else taken tells that to exists); returns once
// the rename is on disk; or the system's reason it failed.
Result<void> Rename(const fs::path& from, const fs::path& to, bool replace, bool& taken) {
  const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
  if (MoveFileExW(from.c_str(), to.c_str(), flags)) return Passed();
  taken = GetLastError() == ERROR_ALREADY_EXISTS || GetLastError() == ERROR_FILE_EXISTS;
  return Refusal{LastSystemError()};
}

// MOVEFILE_WRITE_THROUGH already made the rename durable; Windows cannot flush a folder.
Result<void> FlushFolder(const fs::path&) { return Passed(); }

#else

// Renames from to to, replacing to only when asked (else taken tells that to exists); or the
// system's reason it failed.
Result<void> Rename(const fs::path& from, const fs::path& to, bool replace, bool& taken) {
  if (replace) return ::rename(from.c_str(), to.c_str()) == 0 ? Passed() : Refusal{LastSystemError()};
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return Passed();
  taken = errno == EEXIST;
  if (errno != EINVAL && errno != ENOSYS) return Refusal{LastSystemError()};
  // A file system without the no-replace flag: check first; only a racing writer could slip in.
  std::error_code ignored;
  taken = fs::exists(fs::symlink_status(to, ignored));
  if (taken) return Refusal{"it exists"};
  return ::rename(from.c_str(), to.c_str()) == 0 ? Passed() : Refusal{LastSystemError()};
}

// Flushes the folder's entries, so that a rename in it survives a power cut; or the system's reason
// it failed.
Result<void> FlushFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Refusal{LastSystemError()};
  Result<void> flushed = ::fsync(fd) == 0 ? Passed() : Refusal{LastSystemError()};
  ::close(fd);
  return flushed;
}

#endif

// Writes contents into a new or emptied file at path and flushes it to disk; or why it failed.
Result<void> WriteAndFlush(const fs::path& path, std::string_view contents) {
  SystemFile file = SystemFile::Create(path, SystemFile::Creation::kReplace, 0644);
  if (file.Result() != SystemFile::Outcome::kOpened) return Refusal{file.Error()};
  const Result<void> written = file.WriteAndFlush(contents);
  const Result<void> closed = file.Close();
  return written ? closed : written;
}

}  // namespace

fs::path TemporaryPathFor(const fs::path& file) {
  fs::path temporary = file;
  temporary += ".tmp";
  return temporary;
}

fs::path PreviousPathFor(const fs::path& file) {
  fs::path previous = file;
  previous += ".prev";
  return previous;
}

Result<void> RenameOver(const fs::path& from, const fs::path& to) {
  bool taken = false;
  const Result<void> renamed = Rename(from, to, true, taken);
  if (renamed) return Passed();
  return Refusal{"cannot rename " + PathText(from) + " to " + PathText(to) + ": " + renamed.Why().sentence};
}

Result<void> FlushFolderOf(const fs::path& file) {
  const Result<void> flushed = FlushFolder(FolderOf(file));
  if (flushed) return Passed();
  return Refusal{"cannot flush the folder " + PathText(FolderOf(file)) + ": " + flushed.Why().sentence};
}

Result<void> WriteFileDurably(const fs::path& file, std::string_view contents) {
  const fs::path temporary = TemporaryPathFor(file);
  if (const Result<void> written = WriteAndFlush(temporary, contents); !written) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return Refusal{"cannot write " + PathText(temporary) + ": " + written.Why().sentence};
  }
  if (Result<void> renamed = RenameOver(temporary, file); !renamed) return renamed;
  return FlushFolderOf(file);
}

Result<std::string> ReadSmallFile(const fs::path& file, std::size_t maxBytes) {
  SystemFile opened = SystemFile::OpenForReading(file);
  if (opened.Result() != SystemFile::Outcome::kOpened) return Refusal{"it cannot be opened: " + opened.Error()};
  if (opened.FileKind() != SystemFile::Kind::kRegular) {
    return Refusal{opened.FileKind() == SystemFile::Kind::kFolder ? "it is a folder, not a file"
                                                                   : "it is not a regular file"};
  }
  Result<std::string> contents = opened.ReadAtMost(maxBytes);
  if (!contents) return Refusal{"it cannot be read: " + contents.Why().sentence};
  if (contents->size() > maxBytes) return Refusal{"it is larger than " + std::to_string(maxBytes) + " bytes"};
  return contents;
}

Result<fs::path> MoveAside(const fs::path& file) {
  // Bounded: a folder holding this many kept files needs a person's attention anyway.
  constexpr int kMaxKept = 1000;
  for (int n = 0; n < kMaxKept; ++n) {
    fs::path target = file;
    target += n == 0 ? std::string(".bad") : ".bad." + std::to_string(n);
    bool taken = false;
    const Result<void> renamed = Rename(file, target, false, taken);
    if (taken) continue;
    if (!renamed) return Refusal{"cannot rename it to " + PathText(target) + ": " + renamed.Why().sentence};
    static_cast<void>(FlushFolder(FolderOf(file)));
    return target;
  }
  return Refusal{"no free name from " + PathText(file) + ".bad to .bad." + std::to_string(kMaxKept - 1)};
}

Result<void> CheckFolderWritable(const fs::path& file) {
  const fs::path folder = FolderOf(file);
  std::error_code status;
  if (!fs::exists(folder, status)) return Refusal{"the folder " + PathText(folder) + " does not exist"};
  if (!fs::is_directory(folder, status)) return Refusal{PathText(folder) + " is not a folder"};
  const fs::path probe = TemporaryPathFor(file);
  if (const Result<void> written = WriteAndFlush(probe, {}); !written) {
    return Refusal{"cannot create files in the folder " + PathText(folder) + ": " + written.Why().sentence};
  }
  std::error_code ignored;
  fs::remove(probe, ignored);
  return Passed();
}

}  // namespace velmarch
