// Builds instants for tests from a readable date and time.
#pragma once

#include <stdexcept>

#include "local_time.h"

namespace velmarch::test {

// The calendar fields year-month-day hour:minute:second.millisecond, whether or not they exist.
inline CalendarFields Fields(int year, int month, int day, int hour, int minute, int second, int millisecond = 0) {
  CalendarFields fields;
  fields.year = static_cast<std::uint16_t>(year);
  fields.month = static_cast<std::uint16_t>(month);
  fields.day = static_cast<std::uint16_t>(day);
  fields.hour = static_cast<std::uint16_t>(hour);
  fields.minute = static_cast<std::uint16_t>(minute);
  fields.second = static_cast<std::uint16_t>(second);
  fields.milliseconds = static_cast<std::uint16_t>(millisecond);
  return fields;
}

// The instant of year-month-day hour:minute:second.millisecond; throws for fields that do not exist.
inline LocalTicks At(int year, int month, int day, int hour, int minute, int second, int millisecond = 0) {
  const auto ticks = ComposeLocalTicks(Fields(year, month, day, hour, minute, second, millisecond));
  if (!ticks) throw std::invalid_argument("no such local instant");
  return *ticks;
}

// A time of day on a fixed match day, 2026-05-16.
inline LocalTicks OnMatchDay(int hour, int minute, int second, int millisecond = 0) {
  return At(2026, 5, 16, hour, minute, second, millisecond);
}

}  // namespace velmarch::test
