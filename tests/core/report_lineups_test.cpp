// The report's line-ups and officials sections: the captain, the goalkeeper and the minutes of the
// substitutions beside each player, the officials given, every text escaped.
#include "report_lineups.h"

#include <gtest/gtest.h>

#include <string>

namespace velmarch {
namespace {

TEST(LineupsSection, MarksTheCaptainTheGoalkeeperAndTheMinutesOfTheChanges) {
  MatchTeams teams;
  // After the players come the numbers that start, those on the bench, the captain and the
  // goalkeeper. The expected rows follow from them: 9 gets (C), 1 gets (GK) and 14 stands under
  // Substitutes.
  teams.Team(1) = {"<Rovers>", "", "", "", {{9, "A. Striker"}, {1, "G. Keeper"}, {14, "C. & Sub"}}, {9, 1}, {14}, 9, 1};
  teams.Team(2) = {"Southgate"};
  // Both teams change 9 for 14, a minute apart. Only 60' may appear in the rows of team 1, so a
  // change must be matched by team as well as by number. The first player of each pair goes off,
  // the second comes on.
  const MatchEvents events{{{1, EventType::kSubstitution, 1, "60'", {9, ""}, {14, ""}},
                            {2, EventType::kSubstitution, 2, "61'", {9, ""}, {14, ""}}},
                           2,
                           {}};
  const std::string html = LineupsSection(teams, events);
  // Team 2 has a name but no players, and the expected text has no heading for it.
  EXPECT_EQ(html,
            "<section id=\"lineups\"><h2>Line-ups</h2>\n<h3>&lt;Rovers&gt;</h3>\n<table><thead><tr><th>No.</th>"
            "<th>Player</th><th></th><th>Substitution</th></tr></thead><tbody>\n"
            "<tr><td>9</td><td>A. Striker</td><td>(C)</td><td>off 60&#39;</td></tr>\n"
            "<tr><td>1</td><td>G. Keeper</td><td>(GK)</td><td></td></tr>\n"
            "<tr><th colspan=\"4\">Substitutes</th></tr>\n"
            "<tr><td>14</td><td>C. &amp; Sub</td><td></td><td>on 60&#39;</td></tr>\n"
            "</tbody></table>\n</section>\n");
  EXPECT_NE(LineupsSection({}, {}).find("<p>Not given.</p>"), std::string::npos);
}

TEST(OfficialsSection, ListsTheOfficialsGivenEscaped) {
  // The two empty texts give no row at all, and the two assistants share one.
  EXPECT_EQ(OfficialsSection({"County Cup", "", "<R>", {"A. Flag", "B. & Flag"}, ""}),
            "<section id=\"officials\"><h2>Match officials</h2>\n<table><tbody>\n"
            "<tr><td>Competition</td><td>County Cup</td></tr>\n"
            "<tr><td>Referee</td><td>&lt;R&gt;</td></tr>\n"
            "<tr><td>Assistant referees</td><td>A. Flag, B. &amp; Flag</td></tr>\n"
            "</tbody></table>\n</section>\n");
  EXPECT_NE(OfficialsSection({}).find("<p>Not given.</p>"), std::string::npos);
}

}  // namespace
}  // namespace velmarch
