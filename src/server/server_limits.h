// Bounds on what one client may make the server hold, and the timings that end dead connections:
// every limit of the server in one place, far above anything a scoreboard sends.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velmarch {

struct ZqWebServerLimits {
  // Request line plus headers; a longer head is answered with an error and the connection closed.
  std::int64_t maxHeaderBytes = 16 * 1024;
  // No path takes a body; a larger one is answered 413 before it is read into memory.
  std::int64_t maxBodyBytes = 4 * 1024;
  // An idle keep-alive connection, or one that stops sending or reading mid-request, is closed.
  // Every byte restarts this clock, so it alone cannot stop a client that trickles.
  int idleTimeoutSeconds = 60;
  // A request must have arrived whole this long after its first byte, however steadily it trickles
  // in; otherwise its connection is closed.
  int requestTimeoutSeconds = 10;
  // How long the listener stops accepting after the process ran out of descriptors or memory, to let
  // other connections finish instead of retrying in a busy loop.
  int acceptPauseMilliseconds = 100;
  // /events subscribers served at once; the program's descriptor limit may bound it lower. Past it a
  // subscriber is told to come back later.
  std::size_t maxEventStreams = 10'000;
  // Descriptors kept free of streams for /state and the feed documents when the descriptor limit,
  // not maxEventStreams, bounds the subscribers.
  std::size_t descriptorsKeptFromStreams = 256;
  // Output an /events subscriber may leave unread, beyond what the kernel buffers, the event list it
  // got on joining included: one that has left more is dropped at its next message. A stream holds
  // at most this and one message (the event list a new subscriber gets may alone be larger).
  std::size_t maxStreamBacklogBytes = 16 * 1024;
  // The bytes queued for all subscribers together and not yet taken by the kernel, each message
  // counted once however many subscribers it is queued to (they share it). Past it a new subscriber
  // is answered 503 with Retry-After, the reconnection delay below in seconds.
  std::size_t maxStreamQueuedBytes = 64 * 1024 * 1024;
  // Bytes a subscriber may send after its request; the stream stops reading them beyond this.
  std::size_t maxStreamInputBytes = 4096;
  // Interval of the full match event that keeps idle /events streams open through proxies and
  // corrects a viewer's clock; 0 sends none between publications.
  int streamKeepAliveSeconds = 15;
  // A subscriber turned away is told to reconnect after this long plus a random share of the jitter,
  // so that thousands turned away together do not all come back at once.
  int streamRetryMilliseconds = 3000;
  int streamRetryJitterMilliseconds = 2000;
  // A stream's peer that vanished without closing is probed after this much silence, at this
  // interval, and given up after this many unanswered probes (15 + 3 x 4 = 27 s; Windows sends ten
  // probes whatever the count: 55 s).
  int peerProbeIdleSeconds = 15;
  int peerProbeIntervalSeconds = 4;
  int peerProbeCount = 3;
  // Probes go out only while nothing is in flight, and a stream is written to every few seconds, so
  // what usually ends a vanished subscriber is this bound on unacknowledged data (Linux). It must
  // stay below the idle timeout, which bounds a write the subscriber does not take: the server
  // lowers it below that timeout when a smaller idle timeout is set.
  int unacknowledgedDataMilliseconds = 40'000;
  // A control command's body; a larger one is refused (413). The library's maxBodyBytes still bounds
  // what is read at all.
  std::size_t maxControlBodyBytes = 1024;
  // How long a control command may wait for the dialog to apply it before it is refused (503).
  int controlReplyTimeoutMilliseconds = 2000;
};

// The unacknowledged-data bound in force: the configured one, lowered to stay below the idle timeout.
constexpr int UnacknowledgedDataTimeout(const ZqWebServerLimits& limits) {
  if (limits.idleTimeoutSeconds <= 0) return limits.unacknowledgedDataMilliseconds;
  const int belowIdle = limits.idleTimeoutSeconds * 1000 - 1;
  return limits.unacknowledgedDataMilliseconds < belowIdle ? limits.unacknowledgedDataMilliseconds : belowIdle;
}

static_assert(ZqWebServerLimits{}.unacknowledgedDataMilliseconds < ZqWebServerLimits{}.idleTimeoutSeconds * 1000,
              "the default unacknowledged-data bound must end a vanished subscriber before the idle timeout");

}  // namespace velmarch
