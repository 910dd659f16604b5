// A state web server with the real feeds and overlay for the browser test. It prints its port and
// the port of a second server whose page reads /state across origins, publishes the score 3-2 as
// soon as a client has read the match once, and runs until its standard input closes.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>

#include "match_feed.h"
#include "match_state_source.h"
#include "overlay_page.h"
#include "remote_control_callback.h"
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

// The match as a dialog would publish it, and a latch that opens at the first read of it.
class PublishedMatch : public IZqRemoteControlCallback, public IMatchStateSource {
 public:
  std::string GetState() override { return StateText(Snapshot().state, ReadLocalNow()); }
  MatchSnapshot GetMatchSnapshot() override {
    MatchSnapshot snapshot = Snapshot();
    std::lock_guard lock(m_mutex);
    m_read = true;
    m_firstRead.notify_all();
    return snapshot;
  }

  // Waits a bounded time for the first read of the match; false when none came.
  bool WaitForFirstRead() {
    std::unique_lock lock(m_mutex);
    return m_firstRead.wait_for(lock, std::chrono::seconds(60), [this] { return m_read; });
  }
  void SetScores(std::int32_t first, std::int32_t second) {
    std::lock_guard lock(m_mutex);
    m_state.score1 = first;
    m_state.score2 = second;
  }

 private:
  MatchSnapshot Snapshot() {
    std::lock_guard lock(m_mutex);
    return {m_state, ReadLocalNow()};
  }

  std::mutex m_mutex;
  std::condition_variable m_firstRead;
  bool m_read = false;
  MatchState m_state;
};

int Run() {
  PublishedMatch match;
  ZqWebServer feeds;
  feeds.SetFeed(&match, MatchJson, VmixJson, OverlayPage());
  if (!feeds.Start(&match, 0)) return 1;
  ZqWebServer otherOrigin;
  const std::string probe = ProbePage(feeds.BoundPort());
  otherOrigin.SetFeed(&match, MatchJson, VmixJson, probe);
  if (!otherOrigin.Start(&match, 0)) return 1;
  std::cout << feeds.BoundPort() << ' ' << otherOrigin.BoundPort() << std::endl;

  if (match.WaitForFirstRead()) {
    match.SetScores(3, 2);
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
