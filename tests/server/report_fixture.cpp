// A server with the real feeds serving the report of a match with hostile names, for the CSV reader
// and the browser that check it. It prints its port and runs until its standard input closes.
#include <iostream>
#include <string>

#include "fake_match.h"
#include "match_feed.h"
#include "match_report.h"
#include "report_match.h"
#include "zq_web_server.h"

namespace velmarch {
namespace {

// Serves the report until the input closes; 1 when the server cannot start.
int Run() {
  test::FakeMatch match;
  match.Publish(test::ReportMatch(), test::At(2026, 5, 16, 16, 40, 0));
  ZqWebServer server;
  server.SetFeed(&match, MatchJson, VmixJson, "", {MatchStreamJson, ReportHtml, ReportCsv});
  if (!server.Start(&match, 0)) return 1;
  std::cout << server.BoundPort() << std::endl;
  // Nothing is read from the input; its end is the signal to stop.
  for (std::string line; std::getline(std::cin, line);) {
  }
  server.Stop();
  return 0;
}

}  // namespace
}  // namespace velmarch

int main() { return velmarch::Run(); }
