// The period table as the active format gives it, and the clock face the operator watches.
#pragma once

#include <cstdint>
#include <string>

#include "local_time.h"
#include "match_format.h"

namespace velmarch {

// The highest period of the active format: a Period runs from 0 (none) to this.
inline Period LastPeriod() { return ActiveFormat().LastPeriod(); }

// Whether a period is one of the active format's, that is, whether it is one that runs.
inline bool IsRunningPeriod(Period period) { return ActiveFormat().IsRunning(period); }

// Whether a period is the active format's shoot-out, which has no clock.
inline bool IsShootoutPeriod(Period period) { return ActiveFormat().IsShootout(period); }

// The row of a running period in the active format's table.
inline const PeriodSpec& PeriodRow(Period period) { return ActiveFormat().Row(period); }

// What the clock face shows for a running period: its sign, whether it is in the overtime form,
// and the time shown in tenths of a second (beyond the end minute in the overtime form).
struct ClockFace {
  bool negative = false;
  bool overtime = false;
  std::int64_t tenths = 0;
};

// The face of a running period with a clock, started at start, seen at now.
ClockFace ComputeClockFace(Period period, LocalTicks start, LocalTicks now);

// The clock face of a period started at start, seen at now: "12:34.6", "-00:10.0",
// "45:00 + 01:23.4", or "---" while no period runs (ASCII, and so UTF-8). The shoot-out has no clock: its face is the
// match's (FaceText), made from its kicks.
std::string ClockText(Period period, LocalTicks start, LocalTicks now);

}  // namespace velmarch
