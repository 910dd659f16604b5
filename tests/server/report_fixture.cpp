// A server with the real feeds serving the report, the result, statistics and line-up graphics of a
// cup final with hostile names, for the CSV reader and the browser that check them. It prints its
// port, takes the last kick back when its standard input says "reopen", counts a corner of the home
// team when it says "corner", names the home captain when it says "captain N", and runs until that
// input closes.
#include <iostream>
#include <string>

#include "fake_match.h"
#include "lineup_page.h"
#include "match_feed.h"
#include "match_report.h"
#include "match_result.h"
#include "report_match.h"
#include "result_page.h"
#include "scoped_format.h"
#include "statistics_page.h"
#include "zq_web_server.h"

namespace velmarch {
namespace {

// Serves the report until the input closes; 1 when the server cannot start.
int Run() {
  const test::ScopedFormat format(test::kReportFormat);
  test::FakeMatch match;
  MatchState state = test::ReportMatch();
  const LocalTicks now = test::At(2026, 5, 16, 17, 40, 0);
  match.Publish(state, now);
  ZqWebServer server;
  server.SetFeed(&match, MatchJson, VmixJson, "",
                 {MatchStreamJson, ReportHtml, ReportCsv, ResultJson, std::string(ResultPage()),
                  std::string(StatisticsPage()), std::string(LineupPage())});
  if (!server.Start(&match, 0)) return 1;
  std::cout << server.BoundPort() << std::endl;
  for (std::string line; std::getline(std::cin, line);) {
    if (line == "reopen" && UndoLastKick(state.shootout)) match.Publish(state, now);
    if (line == "corner" && ChangeStatistic(state.statistics, 1, *StatisticNamed("corners"), true, 1)) {
      match.Publish(state, now);
    }
    if (line.starts_with("captain ")) {
      MatchTeams teams = TeamsOf(state);
      teams.Team(1).captain = std::stoi(line.substr(8));
      state.teams = std::make_shared<const MatchTeams>(std::move(teams));
      match.Publish(state, now);
    }
  }
  server.Stop();
  return 0;
}

}  // namespace
}  // namespace velmarch

int main() { return velmarch::Run(); }
