#include "local_time.h"

#include <atomic>
#include <chrono>
#include <ctime>

namespace velmarch {
namespace {

using std::chrono::days;
using std::chrono::sys_days;

// Ticks are 100 ns; a day is 864'000'000'000 ticks, which fits many times over in 64 bits.
using Ticks = std::chrono::duration<LocalTicks, std::ratio<1, 10'000'000>>;

constexpr sys_days kEpoch = std::chrono::year{1601} / std::chrono::January / 1;

// The Unix epoch as ticks, a well-known anchor of this count.
static_assert(Ticks(sys_days(std::chrono::year{1970} / 1 / 1) - kEpoch).count() == 116'444'736'000'000'000);

constexpr LocalTicks kTicksPerMinute = 60 * kTicksPerSecond;
constexpr LocalTicks kTicksPerHour = 60 * kTicksPerMinute;

}  // namespace

std::optional<LocalTicks> ComposeLocalTicks(const CalendarFields& fields) {
  const std::chrono::year_month_day date{std::chrono::year{fields.year}, std::chrono::month{fields.month},
                                         std::chrono::day{fields.day}};
  if (fields.year < kFirstYear || fields.year > kLastYear || !date.ok() || fields.hour > 23 ||
      fields.minute > 59 || fields.second > 59 || fields.milliseconds > 999) {
    return std::nullopt;
  }
  const LocalTicks dayTicks = Ticks(sys_days(date) - kEpoch).count();
  return dayTicks + fields.hour * kTicksPerHour + fields.minute * kTicksPerMinute +
         fields.second * kTicksPerSecond + fields.milliseconds * kTicksPerMillisecond;
}

std::optional<CalendarFields> SplitLocalTicks(LocalTicks ticks) {
  if (ticks < 0) return std::nullopt;
  const sys_days day = kEpoch + std::chrono::floor<days>(Ticks(ticks));
  const std::chrono::year_month_day date{day};
  if (int(date.year()) > kLastYear) return std::nullopt;
  // Below a day, every quantity fits 32 bits once divided down to milliseconds.
  const LocalTicks withinDay = ticks - Ticks(day - kEpoch).count();
  const auto milliseconds = static_cast<std::uint32_t>(withinDay / kTicksPerMillisecond);
  CalendarFields fields;
  fields.year = static_cast<std::uint16_t>(int(date.year()));
  fields.month = static_cast<std::uint16_t>(unsigned(date.month()));
  fields.day = static_cast<std::uint16_t>(unsigned(date.day()));
  fields.dayOfWeek = static_cast<std::uint16_t>(std::chrono::weekday(day).c_encoding());
  fields.hour = static_cast<std::uint16_t>(milliseconds / 3'600'000);
  fields.minute = static_cast<std::uint16_t>(milliseconds / 60'000 % 60);
  fields.second = static_cast<std::uint16_t>(milliseconds / 1'000 % 60);
  fields.milliseconds = static_cast<std::uint16_t>(milliseconds % 1'000);
  return fields;
}

LocalTicks ReadLocalNow() {
  std::timespec now{};
  std::timespec_get(&now, TIME_UTC);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now.tv_sec);
#else
  // localtime_r keeps the time zone it first read; re-reading it once a second lets a change of
  // the system's zone show up as it would in the wall clock, without a file check per request.
  static std::atomic<std::time_t> zoneReadAt{0};
  if (zoneReadAt.exchange(now.tv_sec, std::memory_order_relaxed) != now.tv_sec) tzset();
  localtime_r(&now.tv_sec, &local);
#endif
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
