// The journal file of one program run: what start-up finds in it, and one durable save.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "match_format.h"
#include "match_state.h"

namespace velmarch {

// What start-up found at the journal's path.
struct JournalLoad {
  enum class Outcome {
    kMissing,     // no file yet: start as without a journal
    kRestored,    // match holds the journal's match
    kMovedAside,  // unreadable or not a journal: kept under another name, message says which; start fresh
    kFailed,      // unreadable and could not be moved aside: message says why; do not start
  };
  Outcome outcome = Outcome::kMissing;
  MatchState match;
  std::string message;
  // False when the journal predates keeping the start's UTC offset (match.startUtcOffset is 0 then).
  bool startUtcOffsetKnown = false;
  // The canonical name of the format the restored match was kept for.
  std::string formatName = {};
  // True when the newest save was damaged and the save before it (file.prev) was restored instead.
  bool restoredPrevious = false;
};

// Above the largest journal the program writes (every event it keeps with the longest names, about
// 1.3 MB); anything bigger is not one. Each file of the journal has this much room kept for it.
inline constexpr std::size_t kMaxJournalBytes = 2 * 1024 * 1024;

// Reads the journal at file, a leading UTF-8 byte order mark ignored. A bad one is renamed to
// file.bad (or file.bad.N, never replacing one) and the save before it, file.prev, restored instead;
// only when that is bad too (or missing) does a fresh match start, the bad save before it kept aside
// the same way. A missing file with a good file.prev (a save cut off between its renames) restores that.
JournalLoad LoadJournal(const std::filesystem::path& file);

// Whether the journal can be written at file, or the sentence saying why not.
Result<void> CheckJournalFolder(const std::filesystem::path& file);

// Replaces the journal at file with match, kept for format, atomically and durably, in one file and
// without the save before it; for tests and tools. Or why it failed.
Result<void> SaveJournal(const std::filesystem::path& file, const MatchState& match,
                         const MatchFormat& format = ActiveFormat());

}  // namespace velmarch
