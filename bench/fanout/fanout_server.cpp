// Runs the real state web server with the real match feed for the fan-out benchmark. Each line read
// from standard input publishes the next match, whose first score is the publication's number, and
// notifies the /events subscribers, as the operator's console does.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "local_time.h"
#include "match_feed.h"
#include "match_state_source.h"
#include "zq_web_server.h"

namespace {

// The published match under a mutex, read like the console's: copy under the lock, then the clock.
class PublishedMatch : public velmarch::IZqRemoteControlCallback, public velmarch::IMatchStateSource {
 public:
  std::string GetState() override {
    const velmarch::MatchSnapshot snapshot = GetMatchSnapshot();
    return velmarch::StateText(snapshot.state, snapshot.now);
  }
  velmarch::MatchSnapshot GetMatchSnapshot() override {
    velmarch::MatchState state;
    {
      std::lock_guard lock(m_mutex);
      state = m_state;
    }
    return {state, velmarch::ReadLocalNow()};
  }
  void PublishScore(int score) {
    std::lock_guard lock(m_mutex);
    m_state.score1 = score;
  }

 private:
  std::mutex m_mutex;
  velmarch::MatchState m_state{1, velmarch::ReadLocalNow(), 0, 0, 0};
};

}  // namespace

// Usage: fanout_server; prints the port it listens on, publishes once per line of input and stops at
// the end of its input.
int main() {
  std::signal(SIGPIPE, SIG_IGN);
  PublishedMatch match;
  velmarch::ZqWebServer server;
  server.SetFeed(&match, velmarch::MatchJson, velmarch::VmixJson, "");
  if (!server.Start(&match, 0)) return 1;
  std::printf("%u\n", server.BoundPort());
  std::fflush(stdout);
  int publications = 0;
  for (int c = std::getchar(); c != EOF; c = std::getchar()) {
    if (c != '\n') continue;
    match.PublishScore(++publications);
    server.NotifyStateChanged();
  }
  server.Stop();
  return 0;
}
