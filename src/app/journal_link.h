// --journal FILE at start-up, the same in every front end: the saved match back into the operator
// logic, and from then on every publication handed to the journal's writer thread, and every
// remote command answered once its change is on disk.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "change_keeper.h"
#include "journal_writer.h"
#include "match_teams.h"
#include "operator_console.h"
#include "refusal.h"

namespace velmarch {

// The journal kept for one console, for as long as the program runs.
class JournalLink : public IChangeKeeper {
 public:
  JournalLink(std::filesystem::path file, std::unique_ptr<JournalWriter> writer);

  // Hands console's publications to the writer and has console's remote commands wait for it.
  void Follow(OperatorConsole& console);
  bool Keeping() const override;
  void WhenKept(std::uint64_t revision, std::function<void(bool kept)> done) override;
  // Saves the last match and ends the writer; passes when the journal holds the match as it ended,
  // else refused with a line naming what it does not hold.
  Result<void> Finish();

 private:
  const std::filesystem::path m_file;
  std::unique_ptr<JournalWriter> m_writer;
};

// Call before the dialog opens, once the active format is set. Refuses a folder that cannot hold
// the journal, a journal another program keeps, a disk without the journal's room and a match kept
// for another format, keeps a bad file aside (restoring the save before it where that is good),
// restores a saved match into console and connects console's publications and remote commands to
// the link it returns, which must outlive console's last publication. What the start finds goes to
// report; the writer's news during the match to news, from its own thread; restoredPrevious hears
// when the save before the newest was restored. Nothing is returned when the program must not
// start (status 2). teams are the ones the run was given (--teams), already handed to console: a
// restored match goes on with its own teams when it has some, and report hears when they are not these.
std::unique_ptr<JournalLink> ConnectJournal(const std::filesystem::path& file, OperatorConsole& console,
                                            const std::function<void(const std::string&)>& report,
                                            const JournalWriter::Report& news, const MatchTeams& teams = {},
                                            const std::function<void()>& restoredPrevious = {});

}  // namespace velmarch
