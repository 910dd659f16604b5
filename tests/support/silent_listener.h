// A socket listening on 127.0.0.1 that never accepts: connections complete in its backlog and hear nothing.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

namespace velmarch::test {

// Owns one listening descriptor for its lifetime. The constructor does not throw, so a test learns
// from Listening() whether the port could be taken.
class SilentListener {
 public:
  explicit SilentListener(std::uint16_t port) : m_fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(m_fd, 8) != 0) {
      ::close(m_fd);
      // Keeps the destructor from closing the same number again, when it may belong to another
      // file. A failed socket() ends here too, because bind refuses -1.
      m_fd = -1;
    }
  }
  ~SilentListener() {
    if (m_fd >= 0) ::close(m_fd);
  }
  SilentListener(const SilentListener&) = delete;
  SilentListener& operator=(const SilentListener&) = delete;
  bool Listening() const { return m_fd >= 0; }

 private:
  int m_fd;
};

}  // namespace velmarch::test
