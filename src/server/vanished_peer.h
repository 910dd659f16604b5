// Lets the kernel notice a long-lived connection whose peer has vanished without closing it.
#pragma once

#include <event2/util.h>

#include "server_limits.h"

namespace velmarch {

// Switches on TCP keep-alive probes with the limits' probe timings and, where the system has it, the
// limits' bound on how long sent data may stay unacknowledged (kept below the idle timeout), so that
// a peer whose cable was pulled costs its connection within a minute. Best effort: an option the
// system refuses leaves the socket as it was.
void DetectVanishedPeer(evutil_socket_t socket, const ZqWebServerLimits& limits);

}  // namespace velmarch
