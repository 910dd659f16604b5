// The report's line-ups section and its officials section.
#pragma once

#include <string>

#include "match_events.h"
#include "match_teams.h"

namespace velmarch {

// The section "Line-ups": each team's starters and substitutes by squad number and name, the
// captain and the goalkeeper marked, and the minute each went off or came on; every text escaped.
std::string LineupsSection(const MatchTeams& teams, const MatchEvents& events);

// The section "Match officials": the competition, the venue, the referee, the assistants and the
// fourth official, as far as they are given.
std::string OfficialsSection(const MatchOfficials& officials);

}  // namespace velmarch
