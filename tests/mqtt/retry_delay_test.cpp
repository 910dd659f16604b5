// The wait before reconnecting doubles after each failure and stops growing at the longest.
#include <gtest/gtest.h>

#include <chrono>

#include "publisher_timing.h"

namespace velmarch {
namespace {

using std::chrono::seconds;

TEST(RetryDelay, DoublesUpToTheLongest) {
  const PublisherTiming timing;  // 1 s first, 30 s longest
  const seconds expected[] = {seconds(1), seconds(2), seconds(4), seconds(8), seconds(16), seconds(30), seconds(30)};
  for (int failures = 0; failures < 7; ++failures) {
    EXPECT_EQ(RetryDelay(timing, failures), expected[failures]) << failures << " failures";
  }
  EXPECT_EQ(RetryDelay(timing, 1000000), seconds(30));
}

}  // namespace
}  // namespace velmarch
