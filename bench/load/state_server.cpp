// Runs the real state web server for the load benchmark, with a callback that does what the
// dialog's GetState does: copy the state under a mutex, read the clock, format the report. Given a
// number of events, the match has teams and that many events, which a copy of the state shares; the
// feed serves /match.json from the same match, as the console sets it.
#include <pthread.h>
#include <signal.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "local_time.h"
#include "match_feed.h"
#include "match_state.h"
#include "match_state_source.h"
#include "zq_web_server.h"

namespace {

// A match's teams and count events: goals, cards and substitutions with names.
velmarch::MatchState MatchWithEvents(int count) {
  velmarch::MatchTeams teams;
  teams.Team(1) = {.name = "Northfield Rovers", .shortName = "NFR", .colour = "#1f4ea8", .textColour = "#ffffff"};
  teams.Team(2) = {.name = "Southgate Athletic", .shortName = "SGA", .colour = "#c00000", .textColour = "#ffffff"};
  velmarch::MatchEvents events;
  constexpr velmarch::EventType kTypes[] = {velmarch::EventType::kGoal, velmarch::EventType::kYellow,
                                            velmarch::EventType::kSubstitution, velmarch::EventType::kRed};
  for (int n = 0; n < count; ++n) {
    velmarch::MatchEvent event{.type = kTypes[n % 4], .team = 1 + n % 2, .minute = std::to_string(1 + n * 2 % 90) + "'",
                               .player = {2 + n % 20, "P. Player" + std::to_string(n)},
                               .playerOn = {30 + n % 20, "S. Sub" + std::to_string(n)}};
    if (velmarch::RecordEvent(events, event)) continue;
    // Past the bound on cards and substitutions a long match goes on with goals, as a real one may.
    event.type = velmarch::EventType::kGoal;
    event.playerOn = {};
    velmarch::RecordEvent(events, event);
  }
  velmarch::MatchState state;
  state.teams = std::make_shared<const velmarch::MatchTeams>(teams);
  state.events = std::make_shared<const velmarch::MatchEvents>(events);
  return state;
}

class DialogLikeCallback : public velmarch::IZqRemoteControlCallback, public velmarch::IMatchStateSource {
 public:
  explicit DialogLikeCallback(velmarch::MatchState state) : m_state(std::move(state)) {}
  std::string GetState() override {
    velmarch::MatchState snapshot;
    {
      std::lock_guard lock(m_stateMutex);
      snapshot = m_state;
    }
    // Read even with no period running, so every request pays for a clock reading.
    return velmarch::StateText(snapshot, velmarch::ReadLocalNow());
  }
  velmarch::MatchSnapshot GetMatchSnapshot() override {
    std::lock_guard lock(m_stateMutex);
    return {m_state, velmarch::ReadLocalNow(), 0, 1};
  }

 private:
  std::mutex m_stateMutex;
  velmarch::MatchState m_state;
};

}  // namespace

// Usage: state_server [port [events]]; prints the port it listens on, then serves until SIGINT or
// SIGTERM.
int main(int argc, char** argv) {
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // Blocked before the server thread starts, so only sigwait below receives them.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  const int events = argc > 2 ? std::atoi(argv[2]) : 0;
  DialogLikeCallback callback(events > 0 ? MatchWithEvents(events) : velmarch::MatchState{});
  velmarch::ZqWebServer server;
  server.SetFeed(&callback, velmarch::MatchJson, velmarch::VmixJson, "", {velmarch::MatchStreamJson, {}, {}});
  if (!server.Start(&callback, static_cast<std::uint16_t>(argc > 1 ? std::atoi(argv[1]) : 0))) return 1;
  std::printf("%u\n", server.BoundPort());
  std::fflush(stdout);
  int signal = 0;
  sigwait(&stopSignals, &signal);
  server.Stop();
  return 0;
}
