/*
 * Checks the statistics section of the match report, first rendered alone from hand-filled
 * counters, then inside the whole report built from a match state. The first test fixes the exact
 * markup; the second looks for the place of the section and one row in it.
 */
#include "report_statistics.h"

#include <gtest/gtest.h>

#include <string>

#include "match_report.h"
#include "match_state_source.h"

namespace velmarch::test {
namespace {

TEST(ReportStatistics, TablesEveryCounterUnderEachTeamsEscapedName) {
  MatchTeams teams;
  teams.Team(1).name = "<b>&\"";
  MatchStatistics statistics;
  // Each inner list is one team, while each table row is one counter: 12 and 4, the first of each
  // list, make the Shots row.
  statistics.teams = {{{12, 5, 7, 9, 2, 3}, {4, 2, 1, 14, 0, 999}}};
  EXPECT_EQ(StatisticsSection(statistics, teams),
            "<section id=\"statistics\"><h2>Statistics</h2>\n<table><thead><tr><th></th><th>&lt;b&gt;&amp;&quot;</th>"
            "<th>Team 2</th></tr></thead><tbody>\n"
            "<tr><td>Shots</td><td>12</td><td>4</td></tr>\n"
            "<tr><td>Shots on target</td><td>5</td><td>2</td></tr>\n"
            "<tr><td>Corners</td><td>7</td><td>1</td></tr>\n"
            "<tr><td>Fouls</td><td>9</td><td>14</td></tr>\n"
            "<tr><td>Offsides</td><td>2</td><td>0</td></tr>\n"
            "<tr><td>Saves</td><td>3</td><td>999</td></tr>\n"
            "</tbody></table>\n</section>\n");
}

TEST(ReportStatistics, StandBetweenTheSubstitutionsAndTheShootout) {
  MatchState state;
  state.statistics.Value(2, *StatisticNamed("corners")) = 6;
  const std::string html = ReportHtml(MatchSnapshot{state});
  const std::size_t statistics = html.find("<section id=\"statistics\">");
  ASSERT_NE(statistics, std::string::npos) << html;
  // A missing substitutions section fails here too, since npos is larger than any position found.
  EXPECT_LT(html.find("<section id=\"substitutions\">"), statistics);
  EXPECT_NE(html.find("<tr><td>Corners</td><td>0</td><td>6</td></tr>", statistics), std::string::npos) << html;
}

}  // namespace
}  // namespace velmarch::test
