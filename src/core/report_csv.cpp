#include <string>

#include "event_feed.h"
#include "match_report.h"
#include "match_result.h"
#include "report_escaping.h"

namespace velmarch {
namespace {

// Spreadsheets take a file for the local code page unless it starts with this; "Atlético" would
// come out garbled.
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

constexpr std::string_view kHeader =
    "record,id,type,team,teamName,minute,player,playerOn,ownGoal,penalty,secondYellow,kick,result\r\n";

// "true" or "false", as the table writes a mark.
std::string_view Flag(bool set) { return set ? "true" : "false"; }

// One event's row; its kick columns are empty.
std::string EventRow(const MatchEvent& event, const MatchTeams& teams) {
  std::string row = "event," + std::to_string(event.id) + ',' + std::string(EventTypeName(event.type)) + ',' +
                    std::to_string(event.team) + ',' + CsvField(TeamNameOrNumber(teams, event.team)) + ',' +
                    CsvField(event.minute) + ',' + CsvField(PlayerText(event.player)) + ',' +
                    CsvField(PlayerText(event.playerOn)) + ',';
  row += std::string(Flag(event.ownGoal)) + ',' + std::string(Flag(event.penalty)) + ',' +
         std::string(Flag(event.secondYellow));
  return row + ",,\r\n";
}

// One shoot-out kick's row: its team, the team's kick number and what became of it; the event
// columns are empty.
std::string KickRow(const Kick& kick, int number, const MatchTeams& teams) {
  return "kick,,," + std::to_string(kick.team) + ',' + CsvField(TeamNameOrNumber(teams, kick.team)) + ",,,,,,," +
         std::to_string(number) + ',' + std::string(KickResultName(kick.result)) + "\r\n";
}

}  // namespace

std::string ReportCsv(const MatchSnapshot& snapshot) {
  const MatchState& state = snapshot.state;
  const MatchTeams& teams = TeamsOf(state);
  std::string csv = std::string(kUtf8ByteOrderMark) + std::string(kHeader);
  for (const MatchEvent& event : InMinuteOrder(EventsOf(state).events)) csv += EventRow(event, teams);
  int taken1 = 0, taken2 = 0;
  for (const Kick& kick : state.shootout.kicks) csv += KickRow(kick, kick.team == 1 ? ++taken1 : ++taken2, teams);
  return csv;
}

}  // namespace velmarch
