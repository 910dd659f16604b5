// The journal file of one program run: what start-up finds in it, and one durable save.
#pragma once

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
};

// Reads the journal at file; a bad one is renamed to file.bad (or file.bad.N, never replacing one).
JournalLoad LoadJournal(const std::filesystem::path& file);

// Whether the journal can be written at file: a sentence saying why not, or empty.
std::string CheckJournalFolder(const std::filesystem::path& file);

// Start-up with a journal: the folder check (kFailed when it fails), then LoadJournal.
JournalLoad OpenJournal(const std::filesystem::path& file);

// Replaces the journal at file with match, kept for format, atomically and durably; why it failed,
// or empty.
std::string SaveJournal(const std::filesystem::path& file, const MatchState& match,
                        const MatchFormat& format = ActiveFormat());

}  // namespace velmarch
