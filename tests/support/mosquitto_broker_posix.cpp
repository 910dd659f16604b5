// The broker as a child process of the test.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "mosquitto_broker.h"

namespace velmarch::test {
namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(20);
constexpr int kStopPolls = 500;

}  // namespace

std::string FindMosquitto() {
  // Debian puts the broker in /usr/sbin, which is not on every user's PATH.
  for (const char* candidate : {"/usr/sbin/mosquitto", "/usr/bin/mosquitto", "/usr/local/sbin/mosquitto"}) {
    if (::access(candidate, X_OK) == 0) return candidate;
  }
  return {};
}

bool MosquittoBroker::Start() {
  const std::string program = FindMosquitto();
  if (program.empty() || m_folder.empty() || m_port == 0) return false;
  const std::string config = m_folder + "/mosquitto.conf";
  // If fork fails, m_child is -1: StillRunning is then false, the wait ends at once and Stop has
  // nothing to signal.
  m_child = fork();
  if (m_child == 0) {
    const int devNull = ::open("/dev/null", O_WRONLY);
    dup2(devNull, STDOUT_FILENO);
    dup2(devNull, STDERR_FILENO);
    execl(program.c_str(), program.c_str(), "-c", config.c_str(), static_cast<char*>(nullptr));
    // Reached only when execl fails. _exit ends the copied test process without running its exit
    // handlers or flushing its inherited buffers a second time.
    _exit(127);
  }
  if (WaitUntilAccepting()) return true;
  Stop();
  return false;
}

bool MosquittoBroker::StillRunning() {
  // With WNOHANG, waitpid returns the id only once the child has ended, and that call also reaps
  // it. The id must be forgotten then, since the system may give it to another process.
  if (m_child > 0 && waitpid(m_child, nullptr, WNOHANG) == m_child) m_child = -1;
  return m_child > 0;
}

void MosquittoBroker::Pause() {
  // The guard matters: kill with -1 would signal every process this user may signal.
  if (m_child > 0) kill(m_child, SIGSTOP);
}

void MosquittoBroker::Resume() {
  if (m_child > 0) kill(m_child, SIGCONT);
}

void MosquittoBroker::Stop() {
  Resume();  // a frozen broker would not act on SIGTERM
  if (m_child <= 0) return;
  kill(m_child, SIGTERM);
  // 500 polls of 20 ms give the broker about ten seconds to end before SIGKILL.
  for (int poll = 0; poll < kStopPolls; ++poll) {
    if (waitpid(m_child, nullptr, WNOHANG) == m_child) {
      m_child = -1;
      return;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  kill(m_child, SIGKILL);
  waitpid(m_child, nullptr, 0);
  m_child = -1;
}

}  // namespace velmarch::test
