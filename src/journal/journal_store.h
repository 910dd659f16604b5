// The journal's files while one program keeps them: FILE holds the newest save and FILE.prev the
// one before; FILE.tmp is where the next save is written; FILE.room holds the room of FILE and
// FILE.prev while either does not exist yet; FILE.lock is locked while the program runs.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "match_journal.h"
#include "refusal.h"
#include "system_file.h"

namespace velmarch {

class JournalStore {
 public:
  struct Opening {
    JournalLoad load;
    // Null when the program must not start (load.outcome is kFailed then).
    std::unique_ptr<JournalStore> store;
  };

  // Checks the folder, takes the lock (another program keeping the same journal stops this one),
  // reads the journal as LoadJournal does, then takes kMaxJournalBytes of room for each of FILE,
  // FILE.prev and FILE.tmp, so that no save finds the disk full; a disk without that room stops
  // the start, naming the folder.
  static Opening Open(const std::filesystem::path& file);

  // Writes text into FILE.tmp and flushes it, keeps FILE as FILE.prev, puts the new save in FILE's
  // place and flushes the folder; then takes the room of the next save. Or why it failed: after a
  // failure the journal still restores the last save that succeeded.
  Result<void> Save(std::string_view text);

 private:
  JournalStore(std::filesystem::path file, SystemFile lock);
  // Makes FILE.tmp afresh with the room of one save, and FILE.room with that of the files of the
  // journal that do not exist yet; or why not.
  Result<void> TakeRoom();
  // Writes text into the empty FILE.tmp that TakeRoom made and flushes it; or why not.
  Result<void> WriteTemporary(std::string_view text);

  const std::filesystem::path m_file;
  SystemFile m_lock;
  // Whether FILE.tmp is empty with its room taken, ready for the next save.
  bool m_temporaryReady = false;
};

}  // namespace velmarch
