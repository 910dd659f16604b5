#include <windows.h>

#include <chrono>

#include "clock_source.h"
#include "local_time.h"

namespace velmarch {
namespace {

// The system's own record of one instant; the day of the week is ignored when composing.
SYSTEMTIME ToSystemTime(const CalendarFields& fields) {
  SYSTEMTIME time{};
  time.wYear = fields.year;
  time.wMonth = fields.month;
  time.wDayOfWeek = fields.dayOfWeek;
  time.wDay = fields.day;
  time.wHour = fields.hour;
  time.wMinute = fields.minute;
  time.wSecond = fields.second;
  time.wMilliseconds = fields.milliseconds;
  return time;
}

// The 64-bit count a FILETIME holds in two halves.
LocalTicks ToTicks(const FILETIME& time) {
  return static_cast<LocalTicks>((static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

// A tick count as the FILETIME that holds it.
FILETIME ToFileTime(LocalTicks ticks) {
  const auto count = static_cast<ULONGLONG>(ticks);
  return FILETIME{static_cast<DWORD>(count & 0xFFFF'FFFFu), static_cast<DWORD>(count >> 32)};
}

// A UTC instant to the millisecond and the local time the system's zone shows at it, with their
// difference: the offset in force then. Empty when the system cannot convert it.
std::optional<ClockReading> LocalReading(const SYSTEMTIME& utc) {
  SYSTEMTIME local{};
  FILETIME utcTicks{};
  FILETIME localTicks{};
  if (!SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local) || !SystemTimeToFileTime(&utc, &utcTicks) ||
      !SystemTimeToFileTime(&local, &localTicks)) {
    return std::nullopt;
  }
  ClockReading reading;
  reading.local = ToTicks(localTicks);
  reading.utcOffset = reading.local - ToTicks(utcTicks);
  return reading;
}

}  // namespace

std::optional<CalendarFields> SplitLocalTicks(LocalTicks ticks) {
  if (ticks < 0) return std::nullopt;
  const FILETIME fileTime = ToFileTime(ticks);
  SYSTEMTIME time{};
  if (!FileTimeToSystemTime(&fileTime, &time) || time.wYear > kLastYear) return std::nullopt;
  return CalendarFields{time.wYear, time.wMonth, time.wDayOfWeek, time.wDay,
                        time.wHour, time.wMinute, time.wSecond, time.wMilliseconds};
}

std::optional<LocalTicks> ComposeLocalTicks(const CalendarFields& fields) {
  // The system documents its range as these years; checking here keeps the answer the same on every
  // Windows version and under Wine.
  if (fields.year < kFirstYear || fields.year > kLastYear) return std::nullopt;
  const SYSTEMTIME time = ToSystemTime(fields);
  FILETIME fileTime{};
  if (!SystemTimeToFileTime(&time, &fileTime)) return std::nullopt;
  // Wine rolls a day past the end of its month (29 February 1900) over into the next month; fields
  // that do not come back unchanged named no instant.
  const LocalTicks ticks = ToTicks(fileTime);
  auto back = SplitLocalTicks(ticks);
  if (!back) return std::nullopt;
  back->dayOfWeek = fields.dayOfWeek;
  if (*back != fields) return std::nullopt;
  return ticks;
}

LocalTicks ReadLocalNow() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  FILETIME ticks{};
  if (!SystemTimeToFileTime(&now, &ticks)) return 0;
  return ToTicks(ticks);
}

ClockReading ReadSystemClock() {
  const auto monotonic = std::chrono::steady_clock::now().time_since_epoch();
  SYSTEMTIME utc{};
  GetSystemTime(&utc);
  ClockReading reading = LocalReading(utc).value_or(ClockReading{ReadLocalNow(), 0, 0});
  reading.monotonic = std::chrono::duration_cast<std::chrono::nanoseconds>(monotonic).count() / 100;
  return reading;
}

LocalTicks SystemUtcOffsetAt(LocalTicks utc) {
  const FILETIME utcTicks = ToFileTime(utc);
  SYSTEMTIME utcFields{};
  if (utc < 0 || !FileTimeToSystemTime(&utcTicks, &utcFields)) return 0;
  return LocalReading(utcFields).value_or(ClockReading{}).utcOffset;
}

}  // namespace velmarch
