// --journal FILE at start-up, the same in every front end: the saved match back into the operator
// logic, and from then on every publication handed to the journal's writer thread.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "journal_writer.h"
#include "match_teams.h"
#include "operator_console.h"

namespace velmarch {

// Call before the dialog opens, once the active format is set. Refuses a folder that cannot hold
// the journal and a match kept for another format, keeps a bad file aside, restores a saved match
// into console and connects console's publications to the writer it returns, which must outlive
// console's last publication. What the start finds goes to report; the writer's news during the
// match to news, from its own thread. Nothing is returned when the program must not start (status 2).
// teams are the ones the run was given (--teams), already handed to console: a restored match goes
// on with its own teams when it has some, and report hears when they are not these.
std::unique_ptr<JournalWriter> ConnectJournal(const std::filesystem::path& file, OperatorConsole& console,
                                              const std::function<void(const std::string&)>& report,
                                              const JournalWriter::Report& news, const MatchTeams& teams = {});

}  // namespace velmarch
