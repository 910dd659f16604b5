// Bounds on what one client may make the server hold; far above anything a scoreboard sends.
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
  // /events subscribers served at once; the next one gets 503.
  std::size_t maxEventStreams = 64;
  // Output an /events subscriber may leave unread before it is dropped.
  std::size_t maxStreamBacklogBytes = 256 * 1024;
  // Interval of the full match event that keeps idle /events streams open through proxies and
  // corrects a viewer's clock; 0 sends none between publications.
  int streamKeepAliveSeconds = 15;
};

}  // namespace velmarch
