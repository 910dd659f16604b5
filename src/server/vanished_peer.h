// Lets the kernel notice a long-lived connection whose peer has vanished without closing it.
#pragma once

#include <event2/util.h>

namespace velmarch {

// Switches on TCP keep-alive probes and, where the system has it, a bound on how long sent data may
// stay unacknowledged, so that a peer whose cable was pulled costs its connection within a minute.
// Best effort: an option the system refuses leaves the socket as it was.
void DetectVanishedPeer(evutil_socket_t socket);

}  // namespace velmarch
