// The broker as a process of the Linux host, for Windows tests under Wine: started, signalled and
// waited for by shell scripts that Wine runs there.
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host_system.h"
#include "mosquitto_broker.h"

namespace velmarch::test {
namespace {

const std::string kHostMosquitto = "/usr/sbin/mosquitto";

// Sends signal to the host process pid.
void SignalHostProcess(const std::string& folder, pid_t pid, const char* signal) {
  RunHostScript(folder, std::string("kill -") + signal + " " + std::to_string(pid));
}

}  // namespace

std::string FindMosquitto() {
  // Only Wine's host can run the Linux broker; Debian puts it in /usr/sbin.
  if (!UnderWine()) return {};
  std::error_code error;
  return std::filesystem::exists(NativePath(kHostMosquitto), error) ? kHostMosquitto : std::string();
}

bool MosquittoBroker::Start() {
  if (FindMosquitto().empty() || m_folder.empty() || m_port == 0) return false;
  // The script ends at once and leaves the broker running, its process id in a file.
  const std::string pidFile = m_folder + "/mosquitto.pid";
  if (RunHostScript(m_folder, kHostMosquitto + " -c " + m_folder + "/mosquitto.conf & echo $! >" + pidFile) != 0) {
    return false;
  }
  std::ifstream(NativePath(pidFile)) >> m_child;
  if (m_child > 0 && WaitUntilAccepting()) return true;
  Stop();
  return false;
}

bool MosquittoBroker::StillRunning() { return m_child > 0; }

void MosquittoBroker::Pause() {
  if (m_child > 0) SignalHostProcess(m_folder, m_child, "STOP");
}

void MosquittoBroker::Resume() {
  if (m_child > 0) SignalHostProcess(m_folder, m_child, "CONT");
}

void MosquittoBroker::Stop() {
  if (m_child <= 0) return;
  // Thawed first, since a frozen broker would not act on SIGTERM. It has ended once it is gone or
  // only a zombie waits for its parent; SIGKILL after ten seconds.
  RunHostScript(m_folder, "pid=" + std::to_string(m_child) + R"sh(
kill -CONT $pid; kill -TERM $pid
for i in $(seq 500); do
  case "$(cut -d ' ' -f 3 /proc/$pid/stat 2>/dev/null)" in ''|Z|X) exit 0;; esac
  sleep 0.02
done
kill -KILL $pid)sh");
  m_child = -1;
}

}  // namespace velmarch::test
