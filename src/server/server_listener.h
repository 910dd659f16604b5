// The server's listening socket on every IPv4 interface, opened so that no other program can share its port.
#pragma once

#include <event2/util.h>

#include <cstdint>

#include "listen_failure.h"

namespace velmarch {

// No socket: what the system's invalid socket is as libevent's signed socket type on every platform.
inline constexpr evutil_socket_t kNoSocket = -1;

// A socket bound to 0.0.0.0:port and listening, non-blocking, or why there is none.
struct OpenedListener {
  evutil_socket_t socket = kNoSocket;
  ListenFailure failure = ListenFailure::kNone;
};

// Opens the listening socket. On Windows the port is taken exclusively: without that, a program
// binding the same port with SO_REUSEADDR could take connections meant for a running feed.
OpenedListener OpenServerListener(std::uint16_t port);

}  // namespace velmarch
