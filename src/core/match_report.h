// The match report: a printable page of what happened and a table of the events for a spreadsheet.
#pragma once

#include <string>

#include "match_state_source.h"

namespace velmarch {

// A whole HTML page: the teams and the result, each period with its kick-off and UTC offset, the
// goals with minute and scorer, the cards with which card, the substitutions (each table in the
// order of the minutes) and the shoot-out. Every text is escaped for HTML.
std::string ReportHtml(const MatchSnapshot& snapshot);

// CSV (RFC 4180, CRLF line ends) with a header row and one row per event in the order of the minutes:
// id, type, team, teamName, minute, player, playerOn, ownGoal, penalty, secondYellow. A field a
// spreadsheet would take for a formula (leading = + - @) starts with an apostrophe.
std::string ReportCsv(const MatchSnapshot& snapshot);

}  // namespace velmarch
