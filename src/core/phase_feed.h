// The phase of the match as the feeds write it: the members /match.json, /events and MQTT share.
#pragma once

#include <string>

#include "match_state_source.h"

namespace velmarch {

// Appends the phase members to an object that out begins:
//   "phase"   "before", "playing", "break" or "fullTime" (PhaseOf)
//   "break"   null but at a break, then {"next": "Time 2", "nextPeriod": 2, "halfTime": true,
//             "endsAt": "2027-01-04T15:47:10.000+01:00" (null where the log has no end of the
//             period before it), "remainingMs": n (never below 0; null with no end)}
//   "finish"  null but at full time, then "regularTime", "extraTime" or "penalties"
void AppendPhaseMembers(std::string& out, const MatchSnapshot& snapshot);

// The same members as an object of their own, {"phase": ..., "break": ..., "finish": ...}.
std::string PhaseJson(const MatchSnapshot& snapshot);

// The snapshot's now in UTC, as the break's countdown reads it.
LocalTicks UtcNow(const MatchSnapshot& snapshot);

}  // namespace velmarch
