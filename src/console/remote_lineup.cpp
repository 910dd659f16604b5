// OperatorConsole's side of the line-up and match commands, on the UI thread: the changed team is
// checked whole against its squad before it replaces the old one.
#include <utility>

#include "match_lineups.h"
#include "operator_console.h"

namespace velmarch {

// A line-up command's members replace the team's; a captain or a goalkeeper left out of a new
// line-up is refused, not dropped.
ControlOutcome OperatorConsole::ApplyLineupControl(const LineupCommand& command) {
  MatchTeams teams = m_teams;
  TeamSetup& team = teams.Team(command.team);
  if (command.lineup) team.lineup = *command.lineup;
  if (command.bench) team.bench = *command.bench;
  if (command.captain) team.captain = *command.captain;
  if (command.goalkeeper) team.goalkeeper = *command.goalkeeper;
  if (const Result<void> checked = CheckLineup(team); !checked) {
    return Refused(ControlVerdict::kInvalid,
                   "The " + std::string(TeamKey(command.team)) + " team's " + checked.Why().sentence + ".");
  }
  m_teams = std::move(teams);
  PublishRecords();
  return {};
}

// The officials' members given replace theirs.
ControlOutcome OperatorConsole::ApplyOfficialsControl(const OfficialsCommand& command) {
  MatchOfficials officials = m_teams.officials;
  for (const auto& [given, field] : {std::pair{&command.competition, &MatchOfficials::competition},
                                     std::pair{&command.venue, &MatchOfficials::venue},
                                     std::pair{&command.referee, &MatchOfficials::referee},
                                     std::pair{&command.fourthOfficial, &MatchOfficials::fourthOfficial}}) {
    if (*given) officials.*field = **given;
  }
  if (command.assistants) officials.assistants = *command.assistants;
  if (const Result<void> checked = CheckOfficials(officials); !checked) {
    return Refused(ControlVerdict::kInvalid, checked.Why().sentence + ".");
  }
  m_teams.officials = std::move(officials);
  PublishRecords();
  return {};
}

}  // namespace velmarch
