/*
 * Builds the date text from fixed English names and calendar arithmetic, and keeps the last text
 * so that calls within one second share it.
 */
#include "http_date.h"

#include <array>
#include <chrono>
#include <cstdio>

namespace velmarch {
namespace {

// Sunday comes first because c_encoding() numbers it 0.
constexpr std::array<const char*, 7> kWeekdays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

std::string HttpDate(std::time_t utc) {
  using namespace std::chrono;
  const sys_seconds instant{seconds{utc}};
  // Rounds towards the past, so the time of day is not negative even before 1970: -1 gives
  // 23:59:59 on 31 December 1969.
  const sys_days day = floor<days>(instant);
  const year_month_day date{day};
  const hh_mm_ss time{instant - day};
  char text[40];
  std::snprintf(text, sizeof text, "%s, %02u %s %4d %02d:%02d:%02d GMT", kWeekdays[weekday{day}.c_encoding()],
                static_cast<unsigned>(date.day()), kMonths[static_cast<unsigned>(date.month()) - 1],
                static_cast<int>(date.year()), static_cast<int>(time.hours().count()),
                static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()));
  return text;
}

HttpDateClock::HttpDateClock(TimeSource now) : m_now(now) {}

std::time_t HttpDateClock::SystemSeconds() { return std::time(nullptr); }

// The returned pointer refers to m_text, so it must be used or copied before a call in another
// second replaces the text.
const char* HttpDateClock::Now() {
  const std::time_t second = m_now();
  if (second != m_second) {
    m_text = HttpDate(second);
    m_second = second;
  }
  return m_text.c_str();
}

}  // namespace velmarch
