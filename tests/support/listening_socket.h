// A listening TCP socket that holds its port for as long as it lives, as another program would.
#pragma once

#include <cstdint>

namespace velmarch::test {

class ListeningSocket {
 public:
  enum class Interface { Loopback, Any };

  // Listens on port of the interface (port 0: one the system picks); Port() is 0 when that failed.
  explicit ListeningSocket(std::uint16_t port = 0, Interface where = Interface::Loopback);
  ~ListeningSocket();
  ListeningSocket(const ListeningSocket&) = delete;
  ListeningSocket& operator=(const ListeningSocket&) = delete;

  std::uint16_t Port() const { return m_port; }

 private:
  int m_fd;
  std::uint16_t m_port = 0;
};

}  // namespace velmarch::test
