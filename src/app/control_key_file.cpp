#include "control_key_file.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <string_view>
#include <system_error>

#include "system_file.h"

#ifdef _WIN32
#include <windows.h>
#include <bcrypt.h>
#else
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
// Shorter keys fall to guessing over the network in seconds.
constexpr std::size_t kMinKeyLength = 16;
// What Notepad writes before UTF-8 text.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// What reading or making the file came to.
struct FileResult {
  enum class Outcome { kDone, kMissing, kExists, kUnsafe, kFailed } outcome = Outcome::kDone;
  std::string text;
  std::string error;
};

#ifdef _WIN32

// Fills bytes from the system's preferred secure generator.
bool SecureRandom(std::array<std::uint8_t, kKeyBytes>& bytes) {
  return BCRYPT_SUCCESS(BCryptGenRandom(nullptr, bytes.data(), static_cast<ULONG>(bytes.size()),
                                        BCRYPT_USE_SYSTEM_PREFERRED_RNG));
}

// Makes one folder; in the user's profile it takes the user's own ACL from its parent.
bool MakeFolder(const fs::path& folder) { return CreateDirectoryW(folder.c_str(), nullptr) != 0; }

// Windows guards the file with its ACL, which is not judged here.
Result<void> CheckTrusted(const fs::path&) { return Passed(); }
Result<void> CheckTrusted(const SystemFile&) { return Passed(); }

#else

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

// Makes one folder that only its owner can enter: it is to hold a secret.
bool MakeFolder(const fs::path& folder) { return ::mkdir(folder.c_str(), 0700) == 0; }

// Whether the way to file can be trusted, or why not: a symbolic link on it that another user owns
// could be pointed at another key at any time. The system's own (root's) links are trusted.
Result<void> CheckTrusted(const fs::path& file) {
  fs::path reached;
  for (const fs::path& part : file) {
    reached /= part;
    struct stat status {};
    if (::lstat(reached.c_str(), &status) != 0) break;
    if (S_ISLNK(status.st_mode) && status.st_uid != ::geteuid() && status.st_uid != 0) {
      return Refusal{"it is reached through the symbolic link '" + PathText(reached) + "', which another user owns"};
    }
  }
  return Passed();
}

// Whether an open key file can be trusted, or why not: it must be the user's own and private.
Result<void> CheckTrusted(const SystemFile& file) {
  struct stat status {};
  if (::fstat(file.Descriptor(), &status) != 0) return Refusal{LastSystemError()};
  if (status.st_uid != ::geteuid()) return Refusal{"it belongs to another user (it must be your own file)"};
  if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    return Refusal{"other users can change it (make it private with chmod 600)"};
  }
  if ((status.st_mode & (S_IRGRP | S_IROTH)) != 0) {
    return Refusal{"other users can read it (make it private with chmod 600)"};
  }
  return Passed();
}

#endif

// The file's text, refused when it is not a private regular file of the user's.
FileResult ReadPrivate(const fs::path& path) {
  if (const Result<void> trusted = CheckTrusted(path); !trusted) {
    return {FileResult::Outcome::kUnsafe, {}, trusted.Why().sentence};
  }
  SystemFile file = SystemFile::OpenForReading(path);
  if (file.Result() == SystemFile::Outcome::kMissing) return {FileResult::Outcome::kMissing, {}, file.Error()};
  if (file.Result() != SystemFile::Outcome::kOpened) return {FileResult::Outcome::kFailed, {}, file.Error()};
  if (file.FileKind() == SystemFile::Kind::kFolder) return {FileResult::Outcome::kFailed, {}, "it is a folder"};
  if (file.FileKind() != SystemFile::Kind::kRegular) {
    return {FileResult::Outcome::kUnsafe, {}, "it is not a regular file"};
  }
  if (const Result<void> trusted = CheckTrusted(file); !trusted) {
    return {FileResult::Outcome::kUnsafe, {}, trusted.Why().sentence};
  }
  Result<std::string> text = file.ReadAtMost(kMaxFileBytes);
  if (!text) return {FileResult::Outcome::kFailed, {}, text.Why().sentence};
  return {FileResult::Outcome::kDone, std::move(*text), {}};
}

// Makes the missing folders on the way to file, each private to the user; or why one cannot be made.
Result<void> MakeFoldersFor(const fs::path& file) {
  const fs::path folder = file.parent_path();
  std::error_code status;
  if (folder.empty() || fs::exists(folder, status)) return Passed();
  if (Result<void> made = MakeFoldersFor(folder); !made) return made;
  if (MakeFolder(folder)) return Passed();
  const std::string error = LastSystemError();
  // Another process may have made it meanwhile.
  if (fs::is_directory(folder, status)) return Passed();
  return Refusal{"cannot make the folder '" + PathText(folder) + "': " + error};
}

// Writes text into a new private file and flushes it; existing files are never replaced.
FileResult CreatePrivate(const fs::path& path, std::string_view text) {
  SystemFile file = SystemFile::Create(path, SystemFile::Creation::kNewOnly, 0600);
  if (file.Result() == SystemFile::Outcome::kExists) return {FileResult::Outcome::kExists, {}, file.Error()};
  if (file.Result() != SystemFile::Outcome::kOpened) return {FileResult::Outcome::kFailed, {}, file.Error()};
  const Result<void> written = file.WriteAndFlush(text);
  const Result<void> closed = file.Close();
  const Result<void>& outcome = written ? closed : written;
  if (outcome) return {FileResult::Outcome::kDone, {}, {}};
  return {FileResult::Outcome::kFailed, {}, outcome.Why().sentence};
}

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
  if (text.size() > kMaxFileBytes) return Refusal{"control key file " + name + " is too large to be a key file"};
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  if (text.empty()) return Refusal{"control key file " + name + " is empty"};
  for (const char c : text) {
    if (c <= ' ' || c > '~') {
      return Refusal{"control key file " + name + " must hold one key of visible ASCII characters, without spaces"};
    }
  }
  if (text.size() < kMinKeyLength) {
    return Refusal{"the key in control key file " + name + " is too short: it needs at least " +
                    std::to_string(kMinKeyLength) + " characters (delete the file to get a new random key)"};
  }
  return std::string(text);
}

// Makes a new key file and its folders; an empty key and a message when it cannot, or an existing
// file's outcome.
FileResult CreateKeyFile(const fs::path& file, std::string& key) {
  if (const Result<void> made = MakeFoldersFor(file); !made) return {FileResult::Outcome::kFailed, {}, made.Why().sentence};
  std::array<std::uint8_t, kKeyBytes> bytes{};
  if (!SecureRandom(bytes)) return {FileResult::Outcome::kFailed, {}, "the system's secure random generator failed"};
  key = HexText(bytes);
  return CreatePrivate(file, key + "\n");
}

}  // namespace

ControlKeyLoad LoadOrCreateControlKey(const fs::path& file) {
  const std::string name = "'" + PathText(file) + "'";
  FileResult read = ReadPrivate(file);
  if (read.outcome == FileResult::Outcome::kMissing) {
    std::string key;
    const FileResult made = CreateKeyFile(file, key);
    if (made.outcome == FileResult::Outcome::kDone) return key;
    if (made.outcome != FileResult::Outcome::kExists) {
      return Refusal{"cannot create control key file " + name + ": " + made.error};
    }
    // Another process made it meanwhile: its key is the one.
    read = ReadPrivate(file);
  }
  if (read.outcome == FileResult::Outcome::kUnsafe) {
    return Refusal{"refusing control key file " + name + ": " + read.error};
  }
  if (read.outcome != FileResult::Outcome::kDone) {
    return Refusal{"cannot read control key file " + name + ": " + read.error};
  }
  return KeyFromText(read.text, name);
}

}  // namespace velmarch
