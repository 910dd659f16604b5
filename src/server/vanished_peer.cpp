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

// Probing starts after this much silence and repeats at the interval; the peer is given up after
// the count of unanswered probes: 15 + 3 x 4 = 27 s for an idle connection (Windows sends ten
// probes whatever the count: 15 + 10 x 4 = 55 s).
constexpr int kIdleSeconds = 15;
constexpr int kProbeIntervalSeconds = 4;
constexpr int kProbeCount = 3;
// Probes are sent only while nothing is in flight; a stream is written to every few seconds, so
// what usually ends it is this bound on unacknowledged data: the last write plus 40 s < 60 s.
constexpr unsigned kUnacknowledgedMilliseconds = 40'000;

#ifndef _WIN32
// One integer socket option; failures are ignored, as the option is a refinement.
void SetOption(evutil_socket_t socket, int level, int name, int value) {
  setsockopt(socket, level, name, &value, sizeof value);
}
#endif

}  // namespace

void DetectVanishedPeer(evutil_socket_t socket) {
#ifdef _WIN32
  tcp_keepalive values{};
  values.onoff = 1;
  values.keepalivetime = kIdleSeconds * 1000;
  values.keepaliveinterval = kProbeIntervalSeconds * 1000;
  DWORD returned = 0;
  WSAIoctl(socket, SIO_KEEPALIVE_VALS, &values, sizeof values, nullptr, 0, &returned, nullptr, nullptr);
#else
  SetOption(socket, SOL_SOCKET, SO_KEEPALIVE, 1);
#ifdef TCP_KEEPIDLE
  SetOption(socket, IPPROTO_TCP, TCP_KEEPIDLE, kIdleSeconds);
#endif
#ifdef TCP_KEEPINTVL
  SetOption(socket, IPPROTO_TCP, TCP_KEEPINTVL, kProbeIntervalSeconds);
#endif
#ifdef TCP_KEEPCNT
  SetOption(socket, IPPROTO_TCP, TCP_KEEPCNT, kProbeCount);
#endif
#ifdef TCP_USER_TIMEOUT
  SetOption(socket, IPPROTO_TCP, TCP_USER_TIMEOUT, static_cast<int>(kUnacknowledgedMilliseconds));
#endif
#endif
}

}  // namespace velmarch
