// Runs the real state web server for the load benchmark, with a callback that does what the
// dialog's GetState does: copy the state under a mutex, read the clock, format the report.
#include <pthread.h>
#include <signal.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "match_state.h"
#include "zq_web_server.h"

namespace {

class DialogLikeCallback : public velmarch::IZqRemoteControlCallback {
 public:
  std::string GetState() override {
    velmarch::MatchState snapshot;
    {
      std::lock_guard lock(m_stateMutex);
      snapshot = m_state;
    }
    // Read even with no period running, so every request pays for a clock reading.
    return velmarch::StateText(snapshot, velmarch::ReadLocalNow());
  }

 private:
  std::mutex m_stateMutex;
  velmarch::MatchState m_state;
};

}  // namespace

// Usage: state_server [port]; prints the port it listens on, then serves until SIGINT or SIGTERM.
int main(int argc, char** argv) {
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // Blocked before the server thread starts, so only sigwait below receives them.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  DialogLikeCallback callback;
  velmarch::ZqWebServer server;
  if (!server.Start(&callback, static_cast<std::uint16_t>(argc > 1 ? std::atoi(argv[1]) : 0))) return 1;
  std::printf("%u\n", server.BoundPort());
  std::fflush(stdout);
  int signal = 0;
  sigwait(&stopSignals, &signal);
  server.Stop();
  return 0;
}
