#include "match_journal.h"

#include <optional>
#include <system_error>

#include "durable_file.h"
#include "journal_format.h"

namespace velmarch {
namespace {

namespace fs = std::filesystem;

// Notepad and other editors begin a UTF-8 file with one; the journal's reader takes the JSON after it.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// One file of the journal as start-up reads it: missing (and so refused), a match, or why it is none.
struct FileReading {
  bool missing = false;
  Result<JournalReading> reading;
};

// Reads one file of the journal, a leading byte order mark ignored.
FileReading ReadJournalFile(const fs::path& file) {
  std::error_code status;
  if (fs::symlink_status(file, status).type() == fs::file_type::not_found) return {true, Refusal{"it is missing"}};
  const Result<std::string> text = ReadSmallFile(file, kMaxJournalBytes);
  if (!text) return {false, text.Why()};
  std::string_view json = *text;
  if (json.starts_with(kByteOrderMark)) json.remove_prefix(kByteOrderMark.size());
  return {false, ReadJournalText(json)};
}

// Renames a bad file of the journal aside; what became of it for a message ("kept it as F.bad"),
// or why not.
Result<std::string> KeepAside(const fs::path& file) {
  const Result<fs::path> kept = MoveAside(file);
  if (!kept) return kept.Why();
  return "kept it as " + PathText(*kept);
}

// A bad journal that cannot be renamed aside: the program does not start.
JournalLoad CannotSetAside(const fs::path& file, const std::string& reason, const std::string& error) {
  return {JournalLoad::Outcome::kFailed, {},
          "the journal " + PathText(file) + " is unusable (" + reason + ") and " + error +
              "; move it away by hand and start again"};
}

// Keeps a bad newest save aside, and the save before it when that is bad too, and says so in one line.
JournalLoad SetAside(const fs::path& file, const Refusal& reason, const std::optional<Refusal>& previousReason) {
  const fs::path previous = PreviousPathFor(file);
  Result<std::string> kept = KeepAside(file);
  if (kept && previousReason) {
    const Result<std::string> keptPrevious = KeepAside(previous);
    if (!keptPrevious) return CannotSetAside(file, reason.sentence, keptPrevious.Why().sentence);
    *kept += "; the save before it, " + PathText(previous) + ", is unusable too (" + previousReason->sentence + "); " +
             *keptPrevious;
  }
  if (!kept) return CannotSetAside(file, reason.sentence, kept.Why().sentence);
  return {JournalLoad::Outcome::kMovedAside, {},
          "the journal " + PathText(file) + " is unusable (" + reason.sentence + "); " + *kept +
              " and started a fresh match"};
}

// The match of a journal file read well.
JournalLoad Restored(const JournalReading& reading, std::string message = {}, bool fromPrevious = false) {
  return {JournalLoad::Outcome::kRestored, reading.match, std::move(message), reading.startUtcOffsetKnown,
          reading.formatName, fromPrevious};
}

}  // namespace

JournalLoad LoadJournal(const fs::path& file) {
  const FileReading newest = ReadJournalFile(file);
  if (newest.reading) return Restored(*newest.reading);
  const fs::path previous = PreviousPathFor(file);
  const FileReading before = ReadJournalFile(previous);
  if (newest.missing) {
    if (before.missing) return {};
    // Only a save cut off between its two renames leaves the save before the newest alone.
    if (before.reading) {
      return Restored(*before.reading, "the journal " + PathText(file) + " is missing; restored the save before it, " +
                                          PathText(previous));
    }
    return SetAside(previous, before.reading.Why(), std::nullopt);
  }
  if (!before.reading) {
    return SetAside(file, newest.reading.Why(),
                    before.missing ? std::nullopt : std::optional<Refusal>(before.reading.Why()));
  }
  const Result<std::string> kept = KeepAside(file);
  if (!kept) return CannotSetAside(file, newest.reading.Why().sentence, kept.Why().sentence);
  return Restored(*before.reading,
                  "the journal " + PathText(file) + " is unusable (" + newest.reading.Why().sentence + "); " + *kept +
                      " and restored the save before it, " + PathText(previous),
                  true);
}

Result<void> CheckJournalFolder(const fs::path& file) {
  const Result<void> writable = CheckFolderWritable(file);
  if (writable) return writable;
  return Refusal{"cannot keep the journal " + PathText(file) + ": " + writable.Why().sentence};
}

Result<void> SaveJournal(const fs::path& file, const MatchState& match, const MatchFormat& format) {
  return WriteFileDurably(file, JournalText(match, format));
}

}  // namespace velmarch
