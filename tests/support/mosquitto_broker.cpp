#include "mosquitto_broker.h"

#include <arpa/inet.h>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "loopback_http.h"

namespace velmarch::test {
namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(20);
// Generous bounds: a sanitizer build on a busy machine is slow to start anything.
constexpr int kStartPolls = 1000;
constexpr int kStopPolls = 500;

// Whether a TCP connection to 127.0.0.1:port succeeds.
bool AcceptsConnections(std::uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return connected;
}

// A new private folder under the temporary directory; empty on failure.
std::string MakeFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "velmarch-mosquitto-XXXXXX").string();
  return ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

}  // namespace

std::string FindMosquitto() {
  // Debian puts the broker in /usr/sbin, which is not on every user's PATH.
  for (const char* candidate : {"/usr/sbin/mosquitto", "/usr/bin/mosquitto", "/usr/local/sbin/mosquitto"}) {
    if (::access(candidate, X_OK) == 0) return candidate;
  }
  return {};
}

MosquittoBroker::MosquittoBroker() : MosquittoBroker(FreeLoopbackPort()) {
  if (m_port != 0 && !Start()) m_port = 0;
}

MosquittoBroker::MosquittoBroker(std::uint16_t port) : m_folder(MakeFolder()), m_port(port) {
  std::ofstream config(m_folder + "/mosquitto.conf");
  config << "listener " << port << " 127.0.0.1\n"
         << "allow_anonymous true\n"
         << "persistence false\n"
         << "log_dest none\n";
}

MosquittoBroker::~MosquittoBroker() {
  Stop();
  if (!m_folder.empty()) std::filesystem::remove_all(m_folder);
}

bool MosquittoBroker::Start() {
  const std::string program = FindMosquitto();
  if (program.empty() || m_folder.empty() || m_port == 0) return false;
  const std::string config = m_folder + "/mosquitto.conf";
  m_child = fork();
  if (m_child == 0) {
    const int devNull = ::open("/dev/null", O_WRONLY);
    dup2(devNull, STDOUT_FILENO);
    dup2(devNull, STDERR_FILENO);
    execl(program.c_str(), program.c_str(), "-c", config.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  for (int poll = 0; poll < kStartPolls && m_child > 0; ++poll) {
    if (AcceptsConnections(m_port)) return true;
    if (waitpid(m_child, nullptr, WNOHANG) == m_child) m_child = -1;
    std::this_thread::sleep_for(kPollInterval);
  }
  Stop();
  return false;
}

void MosquittoBroker::Pause() {
  if (m_child > 0) kill(m_child, SIGSTOP);
}

void MosquittoBroker::Resume() {
  if (m_child > 0) kill(m_child, SIGCONT);
}

void MosquittoBroker::Stop() {
  Resume();  // a frozen broker would not act on SIGTERM
  if (m_child <= 0) return;
  kill(m_child, SIGTERM);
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
