// A state web server with the real feeds and overlay for the browser test, in the format
// 2x40+2x10+pen. It prints its port and the port of a second server whose page reads /state across
// origins, publishes the score 3-2 as soon as a client has read the match once, then a stage of the
// match for each line its standard input names ("extra", "shootout", "sudden"), and runs until that
// input closes.
#include <chrono>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fake_match.h"
#include "match_feed.h"
#include "overlay_page.h"
#include "scoped_format.h"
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

// The kicks of a shoot-out, taken in turn from team 1, each "s" scored and "m" missed.
std::vector<Kick> Kicks(std::string_view inTurn) {
  std::vector<Kick> kicks;
  for (const char c : inTurn) {
    kicks.push_back({static_cast<int>(kicks.size() % 2) + 1, c == 's' ? KickResult::kScored : KickResult::kMissed});
  }
  return kicks;
}

// The match at a named stage, level at 3-3: five minutes into the first period of extra time, the
// shoot-out at 2-1 after five kicks, or in sudden death at 5-4 with team 2 to kick; none for
// another name.
std::optional<MatchState> Stage(const std::string& name) {
  const LocalTicks now = ReadLocalNow();
  if (name == "extra") return MatchState{.period = 3, .start = now - 5 * 60 * kTicksPerSecond, .score1 = 3, .score2 = 3};
  const char* const kicks = name == "shootout" ? "smmss" : name == "sudden" ? "ssssssmmsss" : nullptr;
  if (kicks == nullptr) return std::nullopt;
  return MatchState{.period = 5, .start = now, .score1 = 3, .score2 = 3, .shootout = {true, Kicks(kicks)}};
}

int Run() {
  const test::ScopedFormat format("2x40+2x10+pen");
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
    if (const std::optional<MatchState> stage = Stage(line)) {
      match.Publish(*stage);
      feeds.NotifyStateChanged();
    }
  }
  otherOrigin.Stop();
  feeds.Stop();
  return 0;
}

}  // namespace
}  // namespace velmarch

int main() { return velmarch::Run(); }
