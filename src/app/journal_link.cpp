/*
 * Opens the journal, restores any saved match and only then subscribes a writer to the console's
 * publications.
 */
#include "journal_link.h"

#include "match_journal.h"

namespace velmarch {

std::unique_ptr<JournalWriter> ConnectJournal(const std::filesystem::path& file, OperatorConsole& console,
                                              const std::function<void(const std::string&)>& report,
                                              const JournalWriter::Report& news) {
  const JournalLoad load = OpenJournal(file);
  // Reported before the outcome is checked, so a message reaches the operator even when the start
  // goes on.
  if (!load.message.empty()) report(load.message);
  if (load.outcome == JournalLoad::Outcome::kFailed) return nullptr;
  if (load.outcome == JournalLoad::Outcome::kRestored) console.RestoreMatch(load.match, load.startUtcOffsetKnown);
  auto writer = std::make_unique<JournalWriter>(file, news);
  // The listener keeps a plain pointer, which stays valid when the unique_ptr is handed to the
  // caller.
  console.AddPublicationListener([journal = writer.get()](const MatchState& match) { journal->Hand(match); });
  return writer;
}

}  // namespace velmarch
