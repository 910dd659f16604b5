#include "control_key_file.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <string_view>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#include <bcrypt.h>
#else
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace velmarch {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kKeyBytes = 20;
// Far more than any key; a larger file is not a key file.
constexpr std::size_t kMaxFileBytes = 4096;

// What reading or making the file came to.
struct FileResult {
  enum class Outcome { kDone, kMissing, kExists, kFailed } outcome = Outcome::kDone;
  std::string text;
  std::string error;
};

#ifdef _WIN32

std::string LastError() { return std::system_category().message(static_cast<int>(GetLastError())); }

// Fills bytes from the system's preferred secure generator.
bool SecureRandom(std::array<std::uint8_t, kKeyBytes>& bytes) {
  return BCRYPT_SUCCESS(BCryptGenRandom(nullptr, bytes.data(), static_cast<ULONG>(bytes.size()),
                                        BCRYPT_USE_SYSTEM_PREFERRED_RNG));
}

// Writes text into a new file; the file takes the default ACL of its folder (in the user's profile,
// the user's own). Existing files are never replaced.
FileResult CreatePrivate(const fs::path& file, std::string_view text) {
  HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const bool exists = GetLastError() == ERROR_FILE_EXISTS;
    return {exists ? FileResult::Outcome::kExists : FileResult::Outcome::kFailed, {}, LastError()};
  }
  DWORD written = 0;
  const bool ok = WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
                  written == text.size() && FlushFileBuffers(handle);
  const std::string error = ok ? std::string() : LastError();
  CloseHandle(handle);
  return {ok ? FileResult::Outcome::kDone : FileResult::Outcome::kFailed, {}, error};
}

// The file's text; Windows guards it with the file's ACL, which is not judged here.
FileResult ReadPrivate(const fs::path& file) {
  HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    // A missing folder is a missing file too: making it then says why it cannot be made.
    const bool missing = code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
    return {missing ? FileResult::Outcome::kMissing : FileResult::Outcome::kFailed, {}, LastError()};
  }
  std::string text(kMaxFileBytes + 1, '\0');
  DWORD read = 0;
  const bool ok = ReadFile(handle, text.data(), static_cast<DWORD>(text.size()), &read, nullptr);
  const std::string error = ok ? std::string() : LastError();
  CloseHandle(handle);
  text.resize(read);
  return {ok ? FileResult::Outcome::kDone : FileResult::Outcome::kFailed, text, error};
}

#else

std::string LastError() { return std::generic_category().message(errno); }

// Fills bytes from the kernel's secure generator.
bool SecureRandom(std::array<std::uint8_t, kKeyBytes>& bytes) {
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    filled += static_cast<std::size_t>(got);
  }
  return true;
}

// Writes text into a new file of mode 0600 and flushes it; existing files are never replaced.
FileResult CreatePrivate(const fs::path& file, std::string_view text) {
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return {errno == EEXIST ? FileResult::Outcome::kExists : FileResult::Outcome::kFailed, {}, LastError()};
  const bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && fsync(fd) == 0;
  const std::string error = ok ? std::string() : LastError();
  close(fd);
  return {ok ? FileResult::Outcome::kDone : FileResult::Outcome::kFailed, {}, error};
}

// The file's text, refused when other users may read it: a key they can read is no secret.
FileResult ReadPrivate(const fs::path& file) {
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {errno == ENOENT ? FileResult::Outcome::kMissing : FileResult::Outcome::kFailed, {}, LastError()};
  struct stat status {};
  FileResult result;
  if (fstat(fd, &status) != 0) {
    result = {FileResult::Outcome::kFailed, {}, LastError()};
  } else if (!S_ISREG(status.st_mode)) {
    result = {FileResult::Outcome::kFailed, {}, "it is not a regular file"};
  } else if ((status.st_mode & (S_IRGRP | S_IROTH)) != 0) {
    result = {FileResult::Outcome::kFailed, {}, "other users can read it (make it private with chmod 600)"};
  } else {
    std::string text(kMaxFileBytes + 1, '\0');
    const ssize_t got = read(fd, text.data(), text.size());
    if (got < 0) {
      result = {FileResult::Outcome::kFailed, {}, LastError()};
    } else {
      text.resize(static_cast<std::size_t>(got));
      result = {FileResult::Outcome::kDone, text, {}};
    }
  }
  close(fd);
  return result;
}

#endif

// The key as text: two lower-case hexadecimal digits a byte, easy to paste into any client.
std::string HexText(const std::array<std::uint8_t, kKeyBytes>& bytes) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::string text;
  for (const std::uint8_t byte : bytes) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0xF];
  }
  return text;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The key a file's text holds, or why it holds none.
ControlKeyLoad KeyFromText(std::string_view text, const std::string& name) {
  if (text.size() > kMaxFileBytes) return {{}, "control key file " + name + " is too large to be a key file"};
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  if (text.empty()) return {{}, "control key file " + name + " is empty"};
  for (const char c : text) {
    if (c <= ' ' || c > '~') {
      return {{}, "control key file " + name + " must hold one key of visible ASCII characters, without spaces"};
    }
  }
  return {std::string(text), {}};
}

// Makes a new key file; an empty key and a message when it cannot, or an existing file's outcome.
FileResult CreateKeyFile(const fs::path& file, std::string& key) {
  std::array<std::uint8_t, kKeyBytes> bytes{};
  if (!SecureRandom(bytes)) return {FileResult::Outcome::kFailed, {}, "the system's secure random generator failed"};
  key = HexText(bytes);
  return CreatePrivate(file, key + "\n");
}

}  // namespace

ControlKeyLoad LoadOrCreateControlKey(const fs::path& file) {
  const std::u8string utf8 = file.u8string();
  const std::string name = "'" + std::string(utf8.begin(), utf8.end()) + "'";
  FileResult read = ReadPrivate(file);
  if (read.outcome == FileResult::Outcome::kMissing) {
    std::string key;
    const FileResult made = CreateKeyFile(file, key);
    if (made.outcome == FileResult::Outcome::kDone) return {key, {}};
    if (made.outcome != FileResult::Outcome::kExists) {
      return {{}, "cannot create control key file " + name + ": " + made.error};
    }
    // Another process made it meanwhile: its key is the one.
    read = ReadPrivate(file);
  }
  if (read.outcome != FileResult::Outcome::kDone) return {{}, "cannot read control key file " + name + ": " + read.error};
  return KeyFromText(read.text, name);
}

}  // namespace velmarch
