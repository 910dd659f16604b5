/*
 * Builds two HTML sections as strings from the teams, the events and the officials. Row escapes
 * each cell, so the helpers above it pass plain text, and the team headings are escaped where they
 * are written. PlayerRows brings together a number's squad entry, its roles and its substitutions
 * for both the starters and the bench.
 */
#include "report_lineups.h"

#include <string_view>
#include <vector>

#include "match_result.h"
#include "report_escaping.h"

namespace velmarch {
namespace {

// A row of cells, each text escaped.
std::string Row(std::initializer_list<std::string_view> cells) {
  std::string row = "<tr>";
  for (const std::string_view cell : cells) row += "<td>" + HtmlText(cell) + "</td>";
  return row + "</tr>\n";
}

// "(C)", "(GK)", "(C, GK)" or "".
std::string Roles(const TeamSetup& setup, int number) {
  std::string roles;
  if (number == setup.captain) roles = "C";
  if (number == setup.goalkeeper) roles += roles.empty() ? "GK" : ", GK";
  return roles.empty() ? roles : "(" + roles + ")";
}

// The minutes a player of team went off and came on: "off 60'", "on 60', off 85'".
std::string SubstitutionMinutes(const MatchEvents& events, int team, int number) {
  std::string minutes;
  for (const MatchEvent& event : InMinuteOrder(events.events)) {
    if (event.type != EventType::kSubstitution || event.team != team) continue;
    // The player coming on is looked at first, so an event with the same number on both sides
    // counts as "on". Players are matched by number alone; an event that gives only a name adds
    // nothing here.
    const char* change = event.playerOn.number == number ? "on " : event.player.number == number ? "off " : nullptr;
    if (change == nullptr) continue;
    minutes += (minutes.empty() ? "" : ", ") + std::string(change) + event.minute;
  }
  return minutes;
}

// The rows of the players of a list, each with his roles and substitutions.
std::string PlayerRows(const TeamSetup& setup, int team, const std::vector<int>& numbers, const MatchEvents& events) {
  std::string rows;
  for (const int number : numbers) {
    // Null when the squad doesn't list the number; the row is still written, with an empty name.
    const SquadPlayer* listed = PlayerNumbered(setup, number);
    // Row takes views of these temporary strings, which live until the end of the statement; it
    // has copied their text by then.
    rows += Row({std::to_string(number), listed ? listed->name : std::string(), Roles(setup, number),
                 SubstitutionMinutes(events, team, number)});
  }
  return rows;
}

// Four headings for the four cells PlayerRows gives Row; the blank one stands over the roles. The
// colspan of the "Substitutes" row has to match this count too.
constexpr std::string_view kPlayerColumns = "<th>No.</th><th>Player</th><th></th><th>Substitution</th>";

}  // namespace

std::string LineupsSection(const MatchTeams& teams, const MatchEvents& events) {
  std::string body;
  for (const int team : {1, 2}) {
    const TeamSetup& setup = teams.Team(team);
    // A team without starters and bench gets no heading; when both are skipped, body stays empty
    // and the section says "Not given."
    if (setup.lineup.empty() && setup.bench.empty()) continue;
    body += "<h3>" + HtmlText(TeamNameOrNumber(teams, team)) + "</h3>\n<table><thead><tr>" +
            std::string(kPlayerColumns) + "</tr></thead><tbody>\n" + PlayerRows(setup, team, setup.lineup, events);
    if (!setup.bench.empty()) {
      body += "<tr><th colspan=\"4\">Substitutes</th></tr>\n" + PlayerRows(setup, team, setup.bench, events);
    }
    body += "</tbody></table>\n";
  }
  return "<section id=\"lineups\"><h2>Line-ups</h2>\n" + (body.empty() ? "<p>Not given.</p>\n" : body) +
         "</section>\n";
}

std::string OfficialsSection(const MatchOfficials& officials) {
  std::string assistants;
  // Joined unescaped, because Row escapes the whole text later.
  for (const std::string& name : officials.assistants) assistants += (assistants.empty() ? "" : ", ") + name;
  std::string rows;
  // The pairs hold references, so assistants must be a finished local string before the loop, not
  // a temporary.
  for (const auto& [label, text] : {std::pair<std::string_view, const std::string&>{"Competition", officials.competition},
                                    {"Venue", officials.venue},
                                    {"Referee", officials.referee},
                                    {"Assistant referees", assistants},
                                    {"Fourth official", officials.fourthOfficial}}) {
    if (!text.empty()) rows += Row({label, text});
  }
  return "<section id=\"officials\"><h2>Match officials</h2>\n" +
         (rows.empty() ? std::string("<p>Not given.</p>\n") : "<table><tbody>\n" + rows + "</tbody></table>\n") +
         "</section>\n";
}

}  // namespace velmarch
