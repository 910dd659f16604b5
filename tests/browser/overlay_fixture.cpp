// A state web server with the real feeds and overlay for the browser test, in the format
// 2x40+2x10+pen, its teams named with markup and two events recorded. It prints its port and the
// port of a second server whose page reads /state across origins, publishes the score 3-2 as soon
// as a client has read the match once, then a stage of the match for each line its standard input
// names ("goal", "scorer", "halftime", "extra", "shootout", "sudden", "decided"), and runs until that input closes.
#include <chrono>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "event_feed.h"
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

// The teams: names that must show as typed, and a kit without a text colour of its own.
MatchTeams Teams() {
  MatchTeams teams;
  teams.Team(1) = {"<b>&\" Rovers", "<b>&\"", "#1f4ea8", "#ffffff"};
  teams.Team(2) = {"Southgate Athletic", "SGA", "#ffd21f", ""};
  return teams;
}

// The events recorded before any page loads.
MatchEvents EarlyEvents() {
  MatchEvents events;
  RecordEvent(events, {.type = EventType::kGoal, .minute = "9'", .player = {10, "C. Forward"}});
  RecordEvent(events, {.type = EventType::kYellow, .team = 2, .minute = "30'", .player = {4, "B. Back"}});
  return events;
}

// Brings the match to a named stage: the away team's goal at 46' without a scorer, its scorer,
// half-time 28 seconds after Time 1 ended, five minutes into the first period of extra time, the
// shoot-out at 2-1 after five kicks, sudden death at 5-4 with team 2 to kick, or the shoot-out won
// 5-4 and ended; false for another name.
bool Stage(const std::string& name, MatchState& match, MatchEvents& events) {
  const LocalTicks now = ReadLocalNow();
  if (name == "goal") {
    RecordEvent(events, {.type = EventType::kGoal, .team = 2, .minute = "46'"});
    match.score2 = 3;
  } else if (name == "scorer") {
    EventWithId(events, events.lastId)->player = {9, "A. Striker"};
  } else if (name == "halftime") {
    // Time 1 ended 28 seconds ago: 14:32 of the 15 minutes' break are left.
    match.period = 0;
    RecordKickOff(events, 1, now - 40 * 60 * kTicksPerSecond, 0);
    RecordPeriodEnd(events, now - 28 * kTicksPerSecond, 0, match.score1, match.score2);
  } else if (name == "decided") {
    // The shoot-out won 5-4 and its period ended.
    match.period = 0;
    match.shootout = {true, Kicks("ssssssmmsssm")};
    RecordKickOff(events, 5, now - 60 * kTicksPerSecond, 0);
    RecordPeriodEnd(events, now, 0, match.score1, match.score2);
  } else if (name == "extra") {
    match.period = 3;
    match.start = now - 5 * 60 * kTicksPerSecond;
  } else if (const char* const kicks = name == "shootout" ? "smmss" : name == "sudden" ? "ssssssmmsss" : nullptr) {
    match.period = 5;
    match.start = now;
    match.shootout = {true, Kicks(kicks)};
  } else {
    return false;
  }
  match.events = std::make_shared<const MatchEvents>(events);
  return true;
}

int Run() {
  const test::ScopedFormat format("2x40+2x10+pen");
  test::FakeMatch match;
  match.FollowLiveClock();
  MatchEvents events = EarlyEvents();
  MatchState current{.score1 = 1, .score2 = 0, .teams = std::make_shared<const MatchTeams>(Teams()),
                     .events = std::make_shared<const MatchEvents>(events)};
  match.Publish(current);
  StreamAndReportFormatters stream;
  stream.matchStreamJson = MatchStreamJson;
  ZqWebServer feeds;
  feeds.SetFeed(&match, MatchJson, VmixJson, OverlayPage(), stream);
  if (!feeds.Start(&match, 0)) return 1;
  ZqWebServer otherOrigin;
  const std::string probe = ProbePage(feeds.BoundPort());
  otherOrigin.SetFeed(&match, MatchJson, VmixJson, probe);
  if (!otherOrigin.Start(&match, 0)) return 1;
  std::cout << feeds.BoundPort() << ' ' << otherOrigin.BoundPort() << std::endl;

  if (match.WaitForSnapshotRead(std::chrono::seconds(60))) {
    current.score1 = 3;
    current.score2 = 2;
    match.Publish(current);
    feeds.NotifyStateChanged();
  }
  std::string line;
  while (std::getline(std::cin, line)) {
    if (Stage(line, current, events)) {
      match.Publish(current);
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
