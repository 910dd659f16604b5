#include "loopback_http.h"

#include <random>

#include "listening_socket.h"
#include "raw_http_client.h"

namespace velmarch::test {

std::optional<std::string> GetBody(std::uint16_t port, const std::string& path) {
  const auto response = Exchange(port, "GET " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n");
  if (!response || response->statusLine.find(" 200 ") == std::string::npos) return std::nullopt;
  return response->body;
}

std::uint16_t FreeLoopbackPort() {
  // Below Linux's default range for outgoing connections and port 0 (32768 and up), so no client
  // of a parallel test takes the port between this check and the program's bind.
  std::minstd_rand random(std::random_device{}());
  std::uniform_int_distribution<int> candidates(20000, 32767);
  for (int attempt = 0; attempt < 200; ++attempt) {
    const auto port = static_cast<std::uint16_t>(candidates(random));
    if (PortIsFree(port)) return port;
  }
  return 0;
}

bool PortIsFree(std::uint16_t port) { return ListeningSocket(port).Port() == port; }

}  // namespace velmarch::test
