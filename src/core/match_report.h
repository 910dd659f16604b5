// The match report: a printable page of what happened and a table of the events for a spreadsheet.
#pragma once

#include <string>

#include "match_state_source.h"

namespace velmarch {

// A whole HTML page for the screen and for A4 paper: the result in one line (after extra time and
// on penalties), the date and format, the scores at half-time, full time and after extra time, each
// period with its kick-off, end and additional minutes, the goals with minute, scorer and marks, the
// cards by colour, the substitutions (each table in the order of the minutes), the statistics and
// the shoot-out kick by kick. Every text is escaped for HTML.
std::string ReportHtml(const MatchSnapshot& snapshot);

// CSV (RFC 4180, CRLF line ends) after a UTF-8 byte order mark: a header row, one row per event in
// the order of the minutes, then one per shoot-out kick in the order taken, the first column
// ("record") saying which: record, id, type, team, teamName, minute, player, playerOn, ownGoal,
// penalty, secondYellow (an event's), kick, result (a kick's: the team's kick number, "scored" or
// "missed"). A field a spreadsheet would take for a formula (leading = + - @) starts with an
// apostrophe.
std::string ReportCsv(const MatchSnapshot& snapshot);

}  // namespace velmarch
