// The Date header of replies, which HTTP/1.1 asks for. The library would format it anew for every
// reply; under load that was a measurable share of each request, and it changes once a second.
#pragma once

#include <ctime>
#include <string>

namespace velmarch {

// A UTC instant in the form HTTP and the library use, "Tue, 15 Dec 2026 12:33:13 GMT", whatever the
// locale; seconds since 1970.
std::string HttpDate(std::time_t utc);

// The current HttpDate, formatted again only when the second has changed.
class HttpDateClock {
 public:
  // Seconds since 1970 now; tests hand in a clock of their own.
  using TimeSource = std::time_t (*)();

  explicit HttpDateClock(TimeSource now = &SystemSeconds);
  const char* Now();

 private:
  // The system's wall clock.
  static std::time_t SystemSeconds();

  TimeSource m_now;
  std::time_t m_second = -1;
  std::string m_text;
};

}  // namespace velmarch
