// Runs the real state web server with the real match feed for the fan-out benchmark. Each line read
// from standard input publishes the next match, whose first score is the publication's number, and
// notifies the /events subscribers, as the operator's console does.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "fanout_match.h"
#include "local_time.h"
#include "match_feed.h"
#include "match_report.h"
#include "match_state_source.h"
#include "zq_web_server.h"

namespace {

// The published match under a mutex, read like the console's: copy under the lock, then the clock.
class PublishedMatch : public velmarch::IZqRemoteControlCallback, public velmarch::IMatchStateSource {
 public:
  explicit PublishedMatch(velmarch::bench::FanoutSettings settings)
      : m_match(settings, velmarch::ReadLocalNow()), m_state(m_match.State()) {}
  std::string GetState() override {
    const velmarch::MatchSnapshot snapshot = GetMatchSnapshot();
    return velmarch::StateText(snapshot.state, snapshot.now);
  }
  velmarch::MatchSnapshot GetMatchSnapshot() override {
    velmarch::MatchState state;
    std::uint64_t revision = 0;
    {
      std::lock_guard lock(m_mutex);
      state = m_state;
      revision = m_revision;
    }
    return {state, velmarch::ReadLocalNow(), 0, revision};
  }
  // Publishes the next match; only this thread changes m_match.
  void PublishNext() {
    const velmarch::MatchState& next = m_match.Next();
    std::lock_guard lock(m_mutex);
    m_state = next;
    m_revision = m_match.Revision();
  }

 private:
  velmarch::bench::FanoutMatch m_match;
  std::mutex m_mutex;
  velmarch::MatchState m_state;
  std::uint64_t m_revision = 0;
};

}  // namespace

// Usage: fanout_server [EVENTS [record]]: with EVENTS recorded before the first subscriber, and with
// "record" one more card recorded by each publication. Prints the port it listens on, publishes
// once per line of input and stops at the end of its input.
int main(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);
  PublishedMatch match(velmarch::bench::SettingsFrom(argc, argv));
  velmarch::ZqWebServer server;
  server.SetFeed(&match, velmarch::MatchJson, velmarch::VmixJson, "",
                 {velmarch::MatchStreamJson, velmarch::ReportHtml, velmarch::ReportCsv});
  if (!server.Start(&match, 0)) return 1;
  std::printf("%u\n", server.BoundPort());
  std::fflush(stdout);
  for (int c = std::getchar(); c != EOF; c = std::getchar()) {
    if (c != '\n') continue;
    match.PublishNext();
    server.NotifyStateChanged();
  }
  server.Stop();
  return 0;
}
