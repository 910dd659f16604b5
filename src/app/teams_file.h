// --teams FILE at start-up: the two teams, their colours and squads, from a small JSON file such as
//   {"home": {"name": "Northfield Rovers", "short": "NFR", "colour": "#1f4ea8", "textColour": "#ffffff",
//             "squad": [{"number": 9, "name": "A. Striker"}], "lineup": [9], "captain": 9},
//    "away": {"name": "Southbank"},
//    "match": {"competition": "County Cup", "referee": "C. Whistle", "assistants": ["D. Flag"]}}
// read strictly: a typo or a bad value is refused with its line, never passed over.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "match_teams.h"

namespace velmarch {

// Far more than two squads of the longest names take; a larger file is not a teams file.
inline constexpr std::size_t kLargestTeamsFile = 256 * 1024;

// The teams a file's text holds, or the line (from 1; 0 for the whole file) and the reason it is refused.
struct TeamsReading {
  std::optional<MatchTeams> teams;
  int line = 0;
  std::string reason;
};

// Reads a teams file's text: one object with "home" (team 1) and "away" (team 2); each team has a
// "name" and may have "short", "colour", "textColour" and "squad", a list of at most
// MatchTeams::kLargestSquad players {"number": 1 to 99, unique in the team, "name": ...}. Names are
// checked with CheckName, colours with IsColour. A team may also give "lineup" (1 to 11 squad
// numbers), "bench" (squad numbers), "captain" and "goalkeeper" (squad numbers of the line-up), each
// refused at its line as FindLineupFault finds it; the file may give "match", the officials'
// names. Unknown and repeated members are refused, and so
// is any text that is not UTF-8 JSON or is larger than kLargestTeamsFile. A UTF-8 byte order mark
// is allowed.
TeamsReading ReadTeamsText(std::string_view text);

// The teams as a teams file gives them, indented, the texts not set left out: what ReadTeamsText
// reads back as the same teams when each team has its name.
std::string TeamsFileText(const MatchTeams& teams);

// The teams in a file, or the message that refuses it: "teams.json line 3: ..." or "teams.json: ...".
using TeamsLoad = Result<MatchTeams>;

TeamsLoad LoadTeamsFile(const std::filesystem::path& file);

}  // namespace velmarch
