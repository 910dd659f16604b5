// A state web server with the real feeds and overlay for the browser test. It prints its port and
// the port of a second server whose page reads /state across origins, publishes the score 3-2 as
// soon as a client has read the match once, and runs until its standard input closes.
#include <chrono>
#include <iostream>
#include <string>

#include "fake_match.h"
#include "match_feed.h"
#include "overlay_page.h"
#include "zq_web_server.h"

namespace velmarch {
namespace {

// The page of the second origin: it fetches the first server's /state and shows what came back.
std::string ProbePage(std::uint16_t statePort) {
  return "<!DOCTYPE html><html><body><div id=\"result\">pending</div><script>"
         "fetch('http://127.0.0.1:" + std::to_string(statePort) + "/state')"
         ".then(r => r.text()).then(t => { document.getElementById('result').textContent = 'state:' + t; })"
         ".catch(e => { document.getElementById('result').textContent = 'failed:' + e; });"
         "</script></body></html>";
}

int Run() {
  test::FakeMatch match;
  match.FollowLiveClock();
  ZqWebServer feeds;
  feeds.SetFeed(&match, MatchJson, VmixJson, OverlayPage());
  if (!feeds.Start(&match, 0)) return 1;
  ZqWebServer otherOrigin;
  const std::string probe = ProbePage(feeds.BoundPort());
  otherOrigin.SetFeed(&match, MatchJson, VmixJson, probe);
  if (!otherOrigin.Start(&match, 0)) return 1;
  std::cout << feeds.BoundPort() << ' ' << otherOrigin.BoundPort() << std::endl;

  if (match.WaitForSnapshotRead(std::chrono::seconds(60))) {
    match.Publish(MatchState{.score1 = 3, .score2 = 2});
    feeds.NotifyStateChanged();
  }
  std::string line;
  while (std::getline(std::cin, line)) {
  }
  otherOrigin.Stop();
  feeds.Stop();
  return 0;
}

}  // namespace
}  // namespace velmarch

int main() { return velmarch::Run(); }
