#include "server_listener.h"

#ifdef _WIN32
#include <winsock2.h>
#else
#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#endif

namespace velmarch {
namespace {

// How many connections the system keeps waiting for an accept: a crowd of subscribers arriving at once
// must not spend a second in SYN retries. The system's largest queue, at least 4096 where the headers
// name less (Linux then bounds it by net.core.somaxconn; Windows takes SOMAXCONN as "its largest").
constexpr int kBacklog = SOMAXCONN > 4096 ? SOMAXCONN : 4096;

// What the last failed socket call of this thread means to the operator.
ListenFailure LastFailure() {
  const int error = EVUTIL_SOCKET_ERROR();
#ifdef _WIN32
  // A port held with SO_EXCLUSIVEADDRUSE refuses a second bind with WSAEACCES.
  if (error == WSAEADDRINUSE || error == WSAEACCES) return ListenFailure::kPortInUse;
#else
  if (error == EADDRINUSE) return ListenFailure::kPortInUse;
#endif
  return ListenFailure::kOther;
}

// Sets the option that decides who else may bind the port: none on Windows; on POSIX, a restart
// may bind again at once although the last run's connections linger (no two listeners even so).
bool SetPortSharing(evutil_socket_t socket) {
#ifdef _WIN32
  const BOOL exclusive = TRUE;
  return setsockopt(socket, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&exclusive),
                    sizeof exclusive) == 0;
#else
  return evutil_make_listen_socket_reuseable(socket) == 0;
#endif
}

// Makes the sockets accepted from this one send each write at once (they inherit the option): without
// it the last piece of a large reply waits for the client's delayed acknowledgement, some 40 ms.
bool SendWithoutDelay(evutil_socket_t socket) {
  const int on = 1;
  return setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on) == 0;
}

}  // namespace

OpenedListener OpenServerListener(std::uint16_t port) {
  const auto socket = static_cast<evutil_socket_t>(::socket(AF_INET, SOCK_STREAM, 0));
  if (socket == kNoSocket) return {kNoSocket, LastFailure()};
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  address.sin_port = htons(port);
  const bool listening = SetPortSharing(socket) && SendWithoutDelay(socket) && evutil_make_socket_nonblocking(socket) == 0 &&
                         evutil_make_socket_closeonexec(socket) == 0 &&
                         bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                         listen(socket, kBacklog) == 0;
  if (listening) return {socket, ListenFailure::kNone};
  // Read before closing, which may set the error again.
  const ListenFailure failure = LastFailure();
  evutil_closesocket(socket);
  return {kNoSocket, failure};
}

}  // namespace velmarch
