#include "loopback_http.h"

#include "raw_http_client.h"

#include <random>

#include "test_socket.h"

namespace velmarch::testing {
namespace {

// Closes a socket descriptor when it goes out of scope.
class Socket {
 public:
  Socket() : m_fd(OpenStreamSocket()) {}
  ~Socket() {
    if (m_fd != kNoSocket) CloseSocket(m_fd);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  NativeSocket fd() const { return m_fd; }

 private:
  NativeSocket m_fd;
};

// Binds to 127.0.0.1:port the way a server would; the bound port, or 0 on failure.
std::uint16_t BindListening(const Socket& socket, std::uint16_t port) {
#ifndef _WIN32
  // Lets the bind succeed while closed connections linger in TIME_WAIT, as a server's bind does. On
  // Windows those never block a bind, and the option would instead share a port another socket holds.
  const int on = 1;
  setsockopt(socket.fd(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
#endif
  sockaddr_in address = Loopback(port);
  if (::bind(socket.fd(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return 0;
  if (::listen(socket.fd(), 1) != 0) return 0;
  socklen_t length = sizeof address;
  if (getsockname(socket.fd(), reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
  return ntohs(address.sin_port);
}

}  // namespace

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

bool PortIsFree(std::uint16_t port) {
  Socket socket;
  return socket.fd() != kNoSocket && BindListening(socket, port) == port;
}

}  // namespace velmarch::testing
