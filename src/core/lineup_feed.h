// The line-ups and the officials as the feeds write them.
#pragma once

#include <string>

#include "match_events.h"
#include "match_teams.h"

namespace velmarch {

// {"home": TEAM, "away": TEAM}, each {"lineup": [PLAYER, ...], "bench": [...], "captain": PLAYER or
// null, "goalkeeper": PLAYER or null, "onPitch": [...], "onBench": [...]}: the line-up and the
// bench as given, then who is on the pitch and on the bench after the substitutions recorded. A
// player is {"number": 9, "name": "A. Striker"}, the name as the squad gives it.
std::string LineupsJson(const MatchTeams& teams, const MatchEvents& events);

// {"competition", "venue", "referee", "fourthOfficial", "assistants": [...]}, "" and [] where not set.
std::string OfficialsJson(const MatchOfficials& officials);

}  // namespace velmarch
