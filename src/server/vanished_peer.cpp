/*
 * Sets TCP options on one socket so that the kernel itself gives up on a silent peer: probes cover
 * an idle connection and, where the system offers it, a time bound covers unacknowledged output.
 */
#include "vanished_peer.h"

#ifdef _WIN32
#include <winsock2.h>
#include <mstcpip.h>
#else
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#endif

namespace velmarch {
namespace {

#ifndef _WIN32
// One integer socket option; failures are ignored, as the option is a refinement.
void SetOption(evutil_socket_t socket, int level, int name, int value) {
  setsockopt(socket, level, name, &value, sizeof value);
}
#endif

}  // namespace

void DetectVanishedPeer(evutil_socket_t socket, const ZqWebServerLimits& limits) {
#ifdef _WIN32
  tcp_keepalive values{};
  values.onoff = 1;
  // Winsock takes milliseconds, so 15 seconds becomes 15000; this structure has no field for the
  // probe count.
  values.keepalivetime = static_cast<ULONG>(limits.peerProbeIdleSeconds) * 1000;
  values.keepaliveinterval = static_cast<ULONG>(limits.peerProbeIntervalSeconds) * 1000;
  DWORD returned = 0;
  WSAIoctl(socket, SIO_KEEPALIVE_VALS, &values, sizeof values, nullptr, 0, &returned, nullptr, nullptr);
#else
  SetOption(socket, SOL_SOCKET, SO_KEEPALIVE, 1);
#ifdef TCP_KEEPIDLE
  SetOption(socket, IPPROTO_TCP, TCP_KEEPIDLE, limits.peerProbeIdleSeconds);
#endif
#ifdef TCP_KEEPINTVL
  SetOption(socket, IPPROTO_TCP, TCP_KEEPINTVL, limits.peerProbeIntervalSeconds);
#endif
#ifdef TCP_KEEPCNT
  SetOption(socket, IPPROTO_TCP, TCP_KEEPCNT, limits.peerProbeCount);
#endif
#ifdef TCP_USER_TIMEOUT
  // In milliseconds, unlike the probe timings in seconds: the default limits give the smaller of
  // 40000 and 60 * 1000 - 1, so 40000.
  SetOption(socket, IPPROTO_TCP, TCP_USER_TIMEOUT, UnacknowledgedDataTimeout(limits));
#endif
#endif
}

}  // namespace velmarch
