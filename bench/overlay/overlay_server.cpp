// Serves the scorebug page with the real feeds for the overlay benchmark: ARS 2-1 CHE with four
// additional minutes, either in the second period's overtime, its clock running, or with no period.
// Usage: overlay_server running|stopped [page.html]; prints the port it listens on, then serves until
// its standard input closes. A page file given replaces the built-in page, to compare variants.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <mutex>
#include <string>

#include "match_feed.h"
#include "match_state_source.h"
#include "overlay_page.h"
#include "remote_control_callback.h"
#include "zq_web_server.h"

namespace velmarch {
namespace {

// A match that never changes after it is set up, published the way the dialog publishes it.
class FixedMatch : public IZqRemoteControlCallback, public IMatchStateSource {
 public:
  explicit FixedMatch(const MatchState& state) : m_state(state) {}
  std::string GetState() override { return StateText(Snapshot().state, ReadLocalNow()); }
  MatchSnapshot GetMatchSnapshot() override { return Snapshot(); }

 private:
  MatchSnapshot Snapshot() {
    std::lock_guard lock(m_mutex);
    return {m_state, ReadLocalNow()};
  }

  std::mutex m_mutex;
  MatchState m_state;
};

// The benchmark's match: three minutes into the second period's overtime, or between periods.
MatchState BenchMatch(bool running) {
  MatchState state;
  state.score1 = 2;
  state.score2 = 1;
  state.additionalMinutes = 4;
  if (running) {
    state.period = 2;
    state.start = ReadLocalNow() - (48 * 60 + 3) * kTicksPerSecond;
  }
  return state;
}

// The built-in page, or the contents of the named file.
std::string PageText(const char* path) {
  if (path == nullptr) return std::string(OverlayPage());
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

int Run(bool running, const char* pagePath) {
  FixedMatch match(BenchMatch(running));
  const std::string page = PageText(pagePath);
  if (page.empty()) return 1;
  ZqWebServer server;
  server.SetFeed(&match, MatchJson, VmixJson, page);
  if (!server.Start(&match, 0)) return 1;
  std::cout << server.BoundPort() << std::endl;
  std::string line;
  while (std::getline(std::cin, line)) {
  }
  server.Stop();
  return 0;
}

}  // namespace
}  // namespace velmarch

int main(int argc, char** argv) {
  const bool running = argc >= 2 && std::strcmp(argv[1], "running") == 0;
  if (argc < 2 || argc > 3 || (!running && std::strcmp(argv[1], "stopped") != 0)) {
    std::fprintf(stderr, "usage: %s running|stopped [page.html]\n", argv[0]);
    return 2;
  }
  return velmarch::Run(running, argc == 3 ? argv[2] : nullptr);
}
