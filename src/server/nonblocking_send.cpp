/*
 * Loops over send because one call may take only part of the bytes, and leaves whatever follows
 * the returned count to the caller.
 */
#include "nonblocking_send.h"

#ifdef _WIN32
#include <winsock2.h>
#else
#include <sys/socket.h>
#endif

namespace velmarch {

std::size_t SendWithoutWaiting(evutil_socket_t socket, std::string_view bytes) {
  std::size_t total = 0;
  while (total < bytes.size()) {
    const auto sent = send(socket, bytes.data() + total, static_cast<int>(bytes.size() - total), 0);
    if (sent <= 0) break;
    total += static_cast<std::size_t>(sent);
  }
  return total;
}

}  // namespace velmarch
