/*
 * Opens, binds and listens in the constructor and holds the descriptor until the destructor closes
 * it. A failure at any of these steps leaves m_port at 0.
 */
#include "listening_socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace velmarch::test {

ListeningSocket::ListeningSocket(std::uint16_t port, Interface where)
    : m_fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
  if (m_fd < 0) return;
  // As a server binds: a port whose old connections linger in TIME_WAIT counts as free.
  const int on = 1;
  setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(where == Interface::Any ? INADDR_ANY : INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // getsockname overwrites address with what was really bound, so a request for port 0 yields the
  // port the system picked.
  if (::bind(m_fd, reinterpret_cast<sockaddr*>(&address), length) == 0 && ::listen(m_fd, 1) == 0 &&
      getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    m_port = ntohs(address.sin_port);
  }
}

ListeningSocket::~ListeningSocket() {
  if (m_fd >= 0) ::close(m_fd);
}

}  // namespace velmarch::test
