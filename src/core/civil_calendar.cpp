/*
 * Converts between calendar fields and 100 ns ticks since 1601 without any shared state. Chrono
 * handles only the date as a whole number of days, and plain arithmetic handles the time of day.
 * Splitting and then composing returns the same count, less any part below a millisecond.
 */
#include "civil_calendar.h"

#include <chrono>

namespace velmarch::civil {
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

std::optional<LocalTicks> ComposeTicks(const CalendarFields& fields) {
  const std::chrono::year_month_day date{std::chrono::year{fields.year}, std::chrono::month{fields.month},
                                         std::chrono::day{fields.day}};
  // The year is tested on the raw field because chrono's year ends at 32767. Without ok(),
  // sys_days would turn 29 February 1900 into 1 March.
  if (fields.year < kFirstYear || fields.year > kLastYear || !date.ok() || fields.hour > 23 ||
      fields.minute > 59 || fields.second > 59 || fields.milliseconds > 999) {
    return std::nullopt;
  }
  const LocalTicks dayTicks = Ticks(sys_days(date) - kEpoch).count();
  // The weekday plays no part; 01:00:00.500 adds 36'005'000'000 ticks to the day.
  return dayTicks + fields.hour * kTicksPerHour + fields.minute * kTicksPerMinute +
         fields.second * kTicksPerSecond + fields.milliseconds * kTicksPerMillisecond;
}

std::optional<CalendarFields> SplitTicks(LocalTicks ticks) {
  if (ticks < 0) return std::nullopt;
  const sys_days day = kEpoch + std::chrono::floor<days>(Ticks(ticks));
  const std::chrono::year_month_day date{day};
  // The largest 64-bit count falls in 30828, so the year fits chrono before this test.
  if (int(date.year()) > kLastYear) return std::nullopt;
  // Below a day, every quantity fits 32 bits once divided down to milliseconds.
  const LocalTicks withinDay = ticks - Ticks(day - kEpoch).count();
  const auto milliseconds = static_cast<std::uint32_t>(withinDay / kTicksPerMillisecond);
  CalendarFields fields;
  fields.year = static_cast<std::uint16_t>(int(date.year()));
  fields.month = static_cast<std::uint16_t>(unsigned(date.month()));
  fields.day = static_cast<std::uint16_t>(unsigned(date.day()));
  // Sunday is 0; tick 0 gives 1, a Monday.
  fields.dayOfWeek = static_cast<std::uint16_t>(std::chrono::weekday(day).c_encoding());
  // For example, 5'025'250 ms splits into 01:23:45.250.
  fields.hour = static_cast<std::uint16_t>(milliseconds / 3'600'000);
  fields.minute = static_cast<std::uint16_t>(milliseconds / 60'000 % 60);
  fields.second = static_cast<std::uint16_t>(milliseconds / 1'000 % 60);
  fields.milliseconds = static_cast<std::uint16_t>(milliseconds % 1'000);
  return fields;
}

}  // namespace velmarch::civil
