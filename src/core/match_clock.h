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

// The row of a running period (1 or 2).
constexpr const PeriodSpec& PeriodRow(Period period) { return kPeriods.at(static_cast<std::size_t>(period - 1)); }

// The clock face of a period started at start, seen at now: "12:34.6", "-00:10.0",
// "45:00 + 01:23.4", or "---" while no period runs.
std::wstring ClockText(Period period, LocalTicks start, LocalTicks now);

}  // namespace velmarch
