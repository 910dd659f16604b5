// The journal file's text: the published match as human-readable JSON, and its strict reader.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "match_format.h"
#include "match_state.h"

namespace velmarch {

// Raised whenever a field comes, changes meaning or goes away. Version 1 had no start offset,
// version 2 neither format nor shoot-out (both were a 2x45 match's); a reader takes them and
// refuses any other older or newer version.
inline constexpr int kJournalVersion = 3;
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
//   "shootout"              null until the shoot-out has begun, then its kicks in the order they were
//                           recorded, each "TEAM RESULT": ["1 scored", "2 missed"]
std::string JournalText(const MatchState& match, const MatchFormat& format = ActiveFormat());

// The match read back, or why the text is not a journal (one short clause for a message).
struct JournalReading {
  std::optional<MatchState> match;
  std::string error;
  // False for a version 1 journal: its start is a wall-clock time whose offset is not known.
  bool startUtcOffsetKnown = false;
  // The canonical name of the format the match was kept for; "2x45" before version 3.
  std::string formatName = {};
};

// Accepts exactly what JournalText writes, up to JSON whitespace and the order of the fields:
// every field once, nothing else, whole numbers in range, startLocal agreeing with start, a period
// and a shoot-out the journal's own format has, and kicks the program could have recorded.
JournalReading ReadJournalText(std::string_view text);

}  // namespace velmarch
