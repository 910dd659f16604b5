#include <atomic>
#include <chrono>
#include <ctime>

#include "civil_calendar.h"
#include "clock_source.h"
#include "local_time.h"

namespace velmarch {
namespace {

// 1970-01-01 00:00:00 as ticks since 1601, where time_t counts from.
constexpr LocalTicks kUnixEpoch = 116'444'736'000'000'000;

// localtime_r keeps the time zone it first read; re-reading it once a second lets a change of the
// system's zone show up as it would in the wall clock, without a file check per request.
void FollowZoneChanges(std::time_t now) {
  static std::atomic<std::time_t> zoneReadAt{0};
  if (zoneReadAt.exchange(now, std::memory_order_relaxed) != now) tzset();
}

// The local calendar fields of a UTC second and its milliseconds, with the offset in force then.
ClockReading LocalReading(std::time_t seconds, long nanoseconds) {
  std::tm local{};
  localtime_r(&seconds, &local);
  CalendarFields fields;
  fields.year = static_cast<std::uint16_t>(local.tm_year + 1900);
  fields.month = static_cast<std::uint16_t>(local.tm_mon + 1);
  fields.day = static_cast<std::uint16_t>(local.tm_mday);
  fields.hour = static_cast<std::uint16_t>(local.tm_hour);
  fields.minute = static_cast<std::uint16_t>(local.tm_min);
  // A leap second (tm_sec 60) is shown as the last millisecond of the minute before it.
  const bool leapSecond = local.tm_sec > 59;
  fields.second = static_cast<std::uint16_t>(leapSecond ? 59 : local.tm_sec);
  fields.milliseconds = static_cast<std::uint16_t>(leapSecond ? 999 : nanoseconds / 1'000'000);
  ClockReading reading;
  reading.local = ComposeLocalTicks(fields).value_or(0);
  reading.utcOffset = static_cast<LocalTicks>(local.tm_gmtoff) * kTicksPerSecond;
  return reading;
}

}  // namespace

std::optional<LocalTicks> ComposeLocalTicks(const CalendarFields& fields) { return civil::ComposeTicks(fields); }

std::optional<CalendarFields> SplitLocalTicks(LocalTicks ticks) { return civil::SplitTicks(ticks); }

LocalTicks ReadLocalNow() { return ReadSystemClock().local; }

ClockReading ReadSystemClock() {
  std::timespec now{};
  std::timespec_get(&now, TIME_UTC);
  const auto monotonic = std::chrono::steady_clock::now().time_since_epoch();
  FollowZoneChanges(now.tv_sec);
  ClockReading reading = LocalReading(now.tv_sec, now.tv_nsec);
  reading.monotonic = std::chrono::duration_cast<std::chrono::nanoseconds>(monotonic).count() / 100;
  return reading;
}

LocalTicks SystemUtcOffsetAt(LocalTicks utc) {
  // Whole seconds, rounded down, so an instant just before the epoch names the second it lies in.
  const LocalTicks sinceEpoch = utc - kUnixEpoch;
  const LocalTicks seconds = sinceEpoch / kTicksPerSecond - (sinceEpoch % kTicksPerSecond < 0 ? 1 : 0);
  return LocalReading(static_cast<std::time_t>(seconds), 0).utcOffset;
}

}  // namespace velmarch
