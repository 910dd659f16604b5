// What a running server keeps for its connections, as its own code counts it: for diagnostics and
// for the tests that hold it to giving back what subscribers that have gone left behind.
#pragma once

#include <cstddef>

namespace velmarch {

struct ServerHoldings {
  // The /events subscribers held now.
  std::size_t subscribers = 0;
  // The places the hub's lists keep for subscribers, used or not: their buckets and reserved room.
  std::size_t subscriberPlaces = 0;
  // The bytes of stream messages kept for subscribers to come and for a broadcast under way.
  std::size_t keptMessageBytes = 0;
  // The bytes of shared messages that subscribers' queues hold, each message counted once.
  std::size_t queuedBytes = 0;
  // The descriptor numbers below which the library's record of each has been made ahead.
  std::size_t descriptorRecords = 0;
};

}  // namespace velmarch
