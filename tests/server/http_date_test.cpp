// The Date header's text: the form HTTP clients parse.
#include <gtest/gtest.h>

#include <ctime>
#include <ostream>

#include "http_date.h"
#include "http_date_window.h"

namespace velmarch {
namespace {

struct DateCase {
  std::time_t utc;
  const char* text;
};

void PrintTo(const DateCase& c, std::ostream* out) { *out << c.text; }

class HttpDates : public ::testing::TestWithParam<DateCase> {};

TEST_P(HttpDates, AreWrittenAsRfc1123) { EXPECT_EQ(HttpDate(GetParam().utc), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(
    Instants, HttpDates,
    ::testing::Values(DateCase{0, "Thu, 01 Jan 1970 00:00:00 GMT"},
                      DateCase{951868800, "Wed, 01 Mar 2000 00:00:00 GMT"},
                      DateCase{1709251199, "Thu, 29 Feb 2024 23:59:59 GMT"},
                      DateCase{1797337993, "Tue, 15 Dec 2026 12:33:13 GMT"},
                      DateCase{2147483648, "Tue, 19 Jan 2038 03:14:08 GMT"}));

TEST(HttpDateClock, GivesTheCurrentSecond) {
  HttpDateClock clock;
  const std::time_t before = std::time(nullptr);
  const std::string now = clock.Now();
  const std::time_t after = std::time(nullptr);
  EXPECT_TRUE(test::IsHttpDateBetween(now, before, after)) << now;
}

// The second a stepped clock reads; set by the test below.
std::time_t g_steppedSecond = 0;

// A cached text that was never formatted again would pass the test above for a whole second.
TEST(HttpDateClock, FormatsAgainOnceTheSecondHasChanged) {
  HttpDateClock clock([] { return g_steppedSecond; });
  g_steppedSecond = 1797337993;
  EXPECT_STREQ(clock.Now(), "Tue, 15 Dec 2026 12:33:13 GMT");
  EXPECT_STREQ(clock.Now(), "Tue, 15 Dec 2026 12:33:13 GMT");
  g_steppedSecond = 1797337994;
  EXPECT_STREQ(clock.Now(), "Tue, 15 Dec 2026 12:33:14 GMT");
  // Also backwards, as a wall clock may be set.
  g_steppedSecond = 1797337990;
  EXPECT_STREQ(clock.Now(), "Tue, 15 Dec 2026 12:33:10 GMT");
}

}  // namespace
}  // namespace velmarch
