// The report's statistics section: each counter of both teams.
#pragma once

#include <string>

#include "match_statistics.h"
#include "match_teams.h"

namespace velmarch {

// The section "Statistics": a table of the counters in the order of kStatistics, a column a team
// headed by its name; every text escaped for HTML.
std::string StatisticsSection(const MatchStatistics& statistics, const MatchTeams& teams);

}  // namespace velmarch
