// The period table and the clock face the operator watches.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "local_time.h"

namespace velmarch {

// 0 while no period runs, 1 or 2 for the running period; equals the period box's index.
using Period = std::int32_t;

// One period's place in the match: the minute its clock begins at and the minute its regular time ends.
struct PeriodSpec {
  std::int32_t startMinute;
  std::int32_t endMinute;
};

// The row of period p is element p - 1; there is no row for period 0.
inline constexpr std::array<PeriodSpec, 2> kPeriods{{{0, 45}, {45, 90}}};

// The highest period: a Period runs from 0 (none) to this, one per row of kPeriods.
inline constexpr Period kLastPeriod = static_cast<Period>(kPeriods.size());

// Whether a period has a row of kPeriods, that is, whether it is one that runs.
constexpr bool IsRunningPeriod(Period period) { return period >= 1 && period <= kLastPeriod; }

// The row of a running period (1 or 2).
constexpr const PeriodSpec& PeriodRow(Period period) { return kPeriods.at(static_cast<std::size_t>(period - 1)); }

// What the clock face shows for a running period: its sign, whether it is in the overtime form,
// and the time shown in tenths of a second (beyond the end minute in the overtime form).
struct ClockFace {
  bool negative = false;
  bool overtime = false;
  std::int64_t tenths = 0;
};

// The face of a running period (1 or 2) started at start, seen at now.
ClockFace ComputeClockFace(Period period, LocalTicks start, LocalTicks now);

// The clock face of a period started at start, seen at now: "12:34.6", "-00:10.0",
// "45:00 + 01:23.4", or "---" while no period runs.
std::wstring ClockText(Period period, LocalTicks start, LocalTicks now);

}  // namespace velmarch
