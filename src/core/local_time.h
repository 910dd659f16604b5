// Local wall-clock instants as 100 ns ticks since 1601-01-01, and their calendar fields.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace velmarch {

// 100 ns intervals since 1601-01-01 00:00:00.000, counted on the local date and time with no
// time-zone or daylight-saving conversion: local fields compose into a local instant.
using LocalTicks = std::int64_t;

inline constexpr LocalTicks kTicksPerMillisecond = 10'000;
inline constexpr LocalTicks kTicksPerSecond = 10'000'000;

// The calendar fields of one instant; dayOfWeek counts from Sunday = 0 and is ignored when composing.
struct CalendarFields {
  std::uint16_t year = 1601;
  std::uint16_t month = 1;
  std::uint16_t dayOfWeek = 1;
  std::uint16_t day = 1;
  std::uint16_t hour = 0;
  std::uint16_t minute = 0;
  std::uint16_t second = 0;
  std::uint16_t milliseconds = 0;

  friend bool operator==(const CalendarFields&, const CalendarFields&) = default;
};

// Years a LocalTicks value can hold as calendar fields.
inline constexpr int kFirstYear = 1601;
inline constexpr int kLastYear = 30827;

// Composes calendar fields into ticks; empty when a field is out of range or the date does not exist.
std::optional<LocalTicks> ComposeLocalTicks(const CalendarFields& fields);

// Splits ticks into calendar fields; empty for an instant outside kFirstYear..kLastYear.
std::optional<CalendarFields> SplitLocalTicks(LocalTicks ticks);

// The current local date and time, to the millisecond.
LocalTicks ReadLocalNow();

// Where "now" comes from; tests hand in a fixed clock.
using NowSource = std::function<LocalTicks()>;

}  // namespace velmarch
