#include <atomic>
#include <ctime>

#include "civil_calendar.h"
#include "local_time.h"

namespace velmarch {

std::optional<LocalTicks> ComposeLocalTicks(const CalendarFields& fields) { return civil::ComposeTicks(fields); }

std::optional<CalendarFields> SplitLocalTicks(LocalTicks ticks) { return civil::SplitTicks(ticks); }

LocalTicks ReadLocalNow() {
  std::timespec now{};
  std::timespec_get(&now, TIME_UTC);
  // localtime_r keeps the time zone it first read; re-reading it once a second lets a change of
  // the system's zone show up as it would in the wall clock, without a file check per request.
  static std::atomic<std::time_t> zoneReadAt{0};
  if (zoneReadAt.exchange(now.tv_sec, std::memory_order_relaxed) != now.tv_sec) tzset();
  std::tm local{};
  localtime_r(&now.tv_sec, &local);
  CalendarFields fields;
  fields.year = static_cast<std::uint16_t>(local.tm_year + 1900);
  fields.month = static_cast<std::uint16_t>(local.tm_mon + 1);
  fields.day = static_cast<std::uint16_t>(local.tm_mday);
  fields.hour = static_cast<std::uint16_t>(local.tm_hour);
  fields.minute = static_cast<std::uint16_t>(local.tm_min);
  // A leap second (tm_sec 60) is shown as the last millisecond of the minute before it.
  const bool leapSecond = local.tm_sec > 59;
  fields.second = static_cast<std::uint16_t>(leapSecond ? 59 : local.tm_sec);
  fields.milliseconds = static_cast<std::uint16_t>(leapSecond ? 999 : now.tv_nsec / 1'000'000);
  return ComposeLocalTicks(fields).value_or(0);
}

}  // namespace velmarch
