#include "match_journal.h"

#include <optional>
#include <system_error>

#include "durable_file.h"
#include "journal_format.h"

namespace velmarch {
namespace {

namespace fs = std::filesystem;

// Above the largest journal the program writes (every event it keeps with the longest names, about
// 1.3 MB); anything bigger is not one.
constexpr std::size_t kMaxJournalBytes = 2 * 1024 * 1024;

// Keeps a bad journal beside its path and says so in one line.
JournalLoad SetAside(const fs::path& file, const std::string& reason) {
  std::string error;
  const std::optional<fs::path> kept = MoveAside(file, error);
  if (!kept) {
    return {JournalLoad::Outcome::kFailed, {},
            "the journal " + PathText(file) + " is unusable (" + reason + ") and " + error +
                "; move it away by hand and start again"};
  }
  return {JournalLoad::Outcome::kMovedAside, {},
          "the journal " + PathText(file) + " is unusable (" + reason + "); kept it as " + PathText(*kept) +
              " and started a fresh match"};
}

}  // namespace

JournalLoad LoadJournal(const fs::path& file) {
  std::error_code status;
  if (fs::symlink_status(file, status).type() == fs::file_type::not_found) return {};
  std::string error;
  const std::optional<std::string> text = ReadSmallFile(file, kMaxJournalBytes, error);
  if (!text) return SetAside(file, error);
  const JournalReading reading = ReadJournalText(*text);
  if (!reading.match) return SetAside(file, reading.error);
  return {JournalLoad::Outcome::kRestored, *reading.match, {}, reading.startUtcOffsetKnown, reading.formatName};
}

std::string CheckJournalFolder(const fs::path& file) {
  const std::string error = CheckFolderWritable(file);
  return error.empty() ? error : "cannot keep the journal " + PathText(file) + ": " + error;
}

JournalLoad OpenJournal(const fs::path& file) {
  if (std::string error = CheckJournalFolder(file); !error.empty()) {
    return {JournalLoad::Outcome::kFailed, {}, error};
  }
  return LoadJournal(file);
}

std::string SaveJournal(const fs::path& file, const MatchState& match, const MatchFormat& format) {
  return WriteFileDurably(file, JournalText(match, format));
}

}  // namespace velmarch
