// A duration as the timeval that libevent's timers take.
#pragma once

#include <event2/util.h>

#include <chrono>

namespace velmarch {

constexpr timeval ToTimeval(std::chrono::microseconds duration) {
  return {static_cast<decltype(timeval::tv_sec)>(duration.count() / 1'000'000),
          static_cast<decltype(timeval::tv_usec)>(duration.count() % 1'000'000)};
}

}  // namespace velmarch
