#include "mosquitto_broker.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "host_system.h"
#include "loopback_http.h"
#include "test_socket.h"

namespace velmarch::test {
namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(20);
// Generous bound: a sanitizer build on a busy machine is slow to start anything.
constexpr int kStartPolls = 1000;

// Whether a TCP connection to 127.0.0.1:port succeeds.
bool AcceptsConnections(std::uint16_t port) {
  const NativeSocket socket = OpenStreamSocket();
  if (socket == kNoSocket) return false;
  const sockaddr_in address = Loopback(port);
  const bool connected = ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  CloseSocket(socket);
  return connected;
}

}  // namespace

MosquittoBroker::MosquittoBroker() : MosquittoBroker(FreeLoopbackPort()) {
  if (m_port != 0 && !Start()) m_port = 0;
}

MosquittoBroker::MosquittoBroker(std::uint16_t port) : m_folder(MakeHostFolder("velmarch-mosquitto")), m_port(port) {
  // Binary, so that a Windows test writes Linux line ends for the host's broker.
  std::ofstream config(NativePath(m_folder + "/mosquitto.conf"), std::ios::binary);
  config << "listener " << port << " 127.0.0.1\n"
         << "allow_anonymous true\n"
         << "persistence false\n"
         << "log_dest none\n";
}

MosquittoBroker::~MosquittoBroker() {
  Stop();
  if (!m_folder.empty()) std::filesystem::remove_all(NativePath(m_folder));
}

bool MosquittoBroker::WaitUntilAccepting() {
  for (int poll = 0; poll < kStartPolls && StillRunning(); ++poll) {
    if (AcceptsConnections(m_port)) return true;
    std::this_thread::sleep_for(kPollInterval);
  }
  return false;
}

}  // namespace velmarch::test
