#include "match_clock.h"

#include <cinttypes>
#include <cstdio>

namespace velmarch {

ClockFace ComputeClockFace(Period period, LocalTicks start, LocalTicks now) {
  const PeriodSpec& spec = PeriodRow(period);
  // Truncation toward zero after adding 4999 rounds to the nearest millisecond, a half going down,
  // for instants after the start; before it the result lies one millisecond nearer the start.
  const std::int64_t ms = (now - start + 4999) / kTicksPerMillisecond;
  std::int64_t t = ms + std::int64_t{spec.startMinute} * 60'000;
  const std::int64_t endMs = std::int64_t{spec.endMinute} * 60'000;
  ClockFace face;
  face.negative = t < 0;
  face.overtime = !face.negative && t > endMs;
  if (face.negative) t = -t;
  if (face.overtime) t -= endMs;
  // Tenths to the nearest, a half going down; kept in 64 bits so years of overtime cannot overflow.
  face.tenths = (t + 49) / 100;
  return face;
}

std::string ClockText(Period period, LocalTicks start, LocalTicks now) {
  if (period == 0) return "---";
  const ClockFace face = ComputeClockFace(period, start, now);
  const std::int64_t minutes = face.tenths / 600;
  const std::int64_t seconds = face.tenths % 600 / 10;
  const std::int64_t tenth = face.tenths % 10;

  char text[96];
  if (face.overtime) {
    std::snprintf(text, std::size(text), "%02" PRId32 ":00 + %02" PRId64 ":%02" PRId64 ".%" PRId64,
                  PeriodRow(period).endMinute, minutes, seconds, tenth);
  } else {
    std::snprintf(text, std::size(text), "%s%02" PRId64 ":%02" PRId64 ".%" PRId64, face.negative ? "-" : "",
                  minutes, seconds, tenth);
  }
  return text;
}

}  // namespace velmarch
