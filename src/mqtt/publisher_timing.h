// How often the match is republished and how the publisher paces its reconnects.
#pragma once

#include <chrono>

namespace velmarch {

struct PublisherTiming {
  // Between two publications of an unchanged match, so a clock that jumped is corrected.
  std::chrono::milliseconds republish{std::chrono::minutes(1)};
  // The broker's silence after which it drops the connection and sends the will.
  std::chrono::seconds keepalive{60};
  // Waits before reconnecting: the first, doubled after each failure up to the longest.
  std::chrono::milliseconds firstRetry{std::chrono::seconds(1)};
  std::chrono::milliseconds longestRetry{std::chrono::seconds(30)};
  // The longest a clean exit waits for "offline" and the goodbye to leave.
  std::chrono::milliseconds goodbye{std::chrono::seconds(2)};
};

// The wait before the next attempt after this many failures in a row.
constexpr std::chrono::milliseconds RetryDelay(const PublisherTiming& timing, int failures) {
  std::chrono::milliseconds delay = timing.firstRetry;
  for (int i = 0; i < failures && delay < timing.longestRetry; ++i) delay *= 2;
  return delay < timing.longestRetry ? delay : timing.longestRetry;
}

}  // namespace velmarch
