// The journal file's text: the published match as human-readable JSON, and its strict reader.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "match_format.h"
#include "match_state.h"
#include "refusal.h"

namespace velmarch {

// Raised whenever a field comes, changes meaning or goes away. Version 1 had no start offset,
// version 2 neither format nor shoot-out (both were a 2x45 match's), version 3 no teams and no
// events, version 4 neither the coin toss nor the period of the additional minutes, version 5 no
// period's end in the log of kick-offs, version 6 no statistics, line-ups or officials; a reader
// takes them and refuses any other older or newer version.
inline constexpr int kJournalVersion = 7;
inline constexpr int kOldestJournalVersion = 1;

// The match kept for format as an indented JSON object, one field a line, ending in a line end:
//   "version"               kJournalVersion
//   "format"                the format's name as --format takes it, "2x40+2x10+pen"
//   "period"                0 to the format's LastPeriod()
//   "start"                 the start instant in LocalTicks, the value that is restored
//   "startLocal"            the same instant as local "2026-05-16T20:47:10.000", for a person reading it
//   "startUtcOffsetSeconds" the UTC offset start is written in (7200 for UTC+2): with it the start
//                           names one instant whatever the zone or the season when it is read
//   "score1", "score2"      0 to kHighestScore
//   "additionalMinutes"     0 to kHighestAdditionalMinutes
//   "additionalPeriod"      the period the minutes were announced in, 0 or "period"; a journal before
//                           version 5 reads as if they were announced in its period
//   "shootout"              null until the shoot-out has begun, then its kicks in the order they were
//                           recorded, each "TEAM RESULT": ["1 scored", "2 missed"], as corrected
//   "shootoutFirst"         the team the coin toss sent first, 1 or 2; 0 while not set (always
//                           with a null shoot-out); 0 before version 5
//   "teams"                 null while nothing is set up, else {"home": TEAM, "away": TEAM} as a teams
//                           file writes them: each TEAM {"name", "short", "colour", "textColour",
//                           "squad": [{"number", "name"}, ...]}, a member that is not set left out
//   "lastEventId"           the last id given to an event, 0 before the first
//   "events"                the events in the order recorded, one a line: {"id", "type" ("goal",
//                           "yellow", "red", "substitution"), "team" (1 or 2), "minute" ("45+2'"), and
//                           where set "player" and "playerOn" ({"number", "name"}, either left out when
//                           not known), "ownGoal", "penalty", "secondYellow" (true)}
//   "kickOffs"              the period log: each period's latest kick-off in the order played,
//                           {"period", "start" (ticks), "startUtcOffsetSeconds", "end" (ticks, null
//                           while it runs), "endUtcOffsetSeconds", "score1", "score2" (at its end),
//                           "additionalMinutes" (announced while it ran)}; before version 6 the first
//                           three only
//   "statistics"            each team's counters, {"home": {"shots", "shotsOnTarget", "corners",
//                           "fouls", "offsides", "saves"}, "away": {...}}, every one 0 to
//                           kHighestStatistic; all 0 before version 7
//   "lineups"               from version 7: {"home": LINEUP, "away": LINEUP}, each {"lineup": [9, ...],
//                           "bench": [...] (squad numbers), "captain", "goalkeeper" (a squad number of
//                           the line-up, 0 for none)}
//   "match"                 from version 7: {"competition", "venue", "referee", "fourthOfficial",
//                           "assistants": [...]}, "" and [] where not set
// Texts are JSON strings whose only escapes are \" and \\.
std::string JournalText(const MatchState& match, const MatchFormat& format = ActiveFormat());

// The match read back from a journal.
struct JournalReading {
  MatchState match;
  // False for a version 1 journal: its start is a wall-clock time whose offset is not known.
  bool startUtcOffsetKnown = false;
  // The canonical name of the format the match was kept for; "2x45" before version 3.
  std::string formatName = {};
};

// Accepts exactly what JournalText writes, up to JSON whitespace and the order of the fields and
// members: every field once, nothing else, whole numbers in range, startLocal agreeing with start,
// a period and a shoot-out the journal's own format has, and kicks the program could have recorded
// and corrected (at most Shootout::kMostKicksPerTeam a team, in any order);
// names as CheckName takes them, colours as IsColour does, minutes as IsEventMinute does (or empty,
// for a goal whose minute is not known), squads of unique numbers 1 to 99 at most
// MatchTeams::kLargestSquad long, event ids rising and none above lastEventId, at most kHighestScore
// goals a team and MatchEvents::kMostOtherEvents other events, and one kick-off a period of the
// format. Goals need not number the scores: the console makes them do so when it restores the match.
// Teams and events that hold nothing read as null.
// Or why the text is not a journal (one short clause for a message).
Result<JournalReading> ReadJournalText(std::string_view text);

}  // namespace velmarch
