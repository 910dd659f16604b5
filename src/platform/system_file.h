// A file opened straight through the system's own calls, the one way the journal and the control key
// file open, read and write their small files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "refusal.h"

namespace velmarch {

// A path as UTF-8 for messages, whatever the system's own encoding of names (UTF-16 on Windows,
// whose narrow conversion would follow the ANSI code page or fail).
std::string PathText(const std::filesystem::path& path);

// The text of the calling thread's last system error (errno, or GetLastError on Windows).
std::string LastSystemError();

class SystemFile {
 public:
  // What opening came to: a missing file and an existing one are what callers tell apart.
  enum class Outcome { kOpened, kMissing, kExists, kFailed };
  // What the opened name turned out to be.
  enum class Kind { kRegular, kFolder, kOther };
  // How a file is created: kKeep opens an existing file as it is, or makes an empty one.
  enum class Creation { kNewOnly, kReplace, kKeep };
  // How reserved room shows: beyond the file's end (its size unchanged, so its contents read as
  // before), or as the file's size (a file that only holds room).
  enum class Room { kBeyondEnd, kAsSize };
  // What trying a file's lock came to, when the system could try it.
  enum class Lock { kTaken, kInUse };

  // Opens an existing file for reading; never waits on a FIFO or a device, and a folder opens too,
  // so that Kind() can tell the caller what it is.
  static SystemFile OpenForReading(const std::filesystem::path& file);
  // Opens file for writing, made with POSIX permissions mode (Windows gives it its folder's ACL);
  // kNewOnly never replaces anything and never follows a symbolic link.
  static SystemFile Create(const std::filesystem::path& file, Creation creation, unsigned mode);

  SystemFile(SystemFile&& other) noexcept;
  SystemFile& operator=(SystemFile&& other) noexcept;
  SystemFile(const SystemFile&) = delete;
  SystemFile& operator=(const SystemFile&) = delete;
  ~SystemFile();

  Outcome Result() const { return m_outcome; }
  // Why opening failed, or empty.
  const std::string& Error() const { return m_error; }
  Kind FileKind() const { return m_kind; }
#ifndef _WIN32
  // The open descriptor, for checks of owner and permissions; -1 when not open.
  int Descriptor() const { return m_fd; }
#endif

  // Reads everything up to maxBytes + 1 bytes, so that a caller sees a file larger than it takes;
  // the system's reason when reading fails.
  velmarch::Result<std::string> ReadAtMost(std::size_t maxBytes);
  // Writes all of contents and flushes it to disk; or why it failed.
  velmarch::Result<void> WriteAndFlush(std::string_view contents);
  // Takes bytes of disk for the file from its start, so that writing that much later never finds
  // the disk full; or why not. Where the system cannot keep room beyond a file's end, the room is
  // only checked for.
  velmarch::Result<void> Reserve(std::uint64_t bytes, Room room);
  // Takes the file's exclusive lock for as long as it is open, never waiting: taken or in use, or
  // why the system could not try.
  velmarch::Result<Lock> TryLock();
  // Closes the file; or why closing failed (a delayed write error).
  velmarch::Result<void> Close();

 private:
  SystemFile() = default;

  Outcome m_outcome = Outcome::kFailed;
  std::string m_error;
  Kind m_kind = Kind::kOther;
#ifdef _WIN32
  void* m_handle = nullptr;
#else
  int m_fd = -1;
#endif
};

}  // namespace velmarch
