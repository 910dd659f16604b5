#include "listening_socket.h"

#include "test_socket.h"

namespace velmarch::test {

ListeningSocket::ListeningSocket(std::uint16_t port, Interface where) : m_socket(OpenStreamSocket()) {
  if (m_socket == kNoSocket) return;
#ifndef _WIN32
  // As a server binds: a port whose old connections linger in TIME_WAIT counts as free. On Windows
  // those never block a bind, and the option would instead share a port another socket holds.
  const int on = 1;
  setsockopt(m_socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
#endif
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(where == Interface::Any ? INADDR_ANY : INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (::bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) == 0 && ::listen(m_socket, 1) == 0 &&
      getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    m_port = ntohs(address.sin_port);
  }
}

ListeningSocket::~ListeningSocket() {
  if (m_socket != kNoSocket) CloseSocket(m_socket);
}

}  // namespace velmarch::test
