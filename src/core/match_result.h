// The result of a match as the report and the result graphic give it: the score, whether it came
// after extra time, and the shoot-out.
#pragma once

#include <optional>
#include <string>

#include "match_state_source.h"
#include "match_teams.h"
#include "shootout.h"

namespace velmarch {

struct MatchResult {
  std::int32_t score1 = 0;
  std::int32_t score2 = 0;
  // Whether extra time has been played: a period of it has kicked off and none runs now.
  bool afterExtraTime = false;
  // The shoot-out's standing once it has begun.
  std::optional<ShootoutStanding> penalties = {};
};

// The result the state shows now.
MatchResult ResultOf(const MatchState& state);

// A team's name for people: the one set up, else "Team 1" or "Team 2".
std::string TeamNameOrNumber(const MatchTeams& teams, int team);

// The result in one line: "Northfield Rovers 1 - 1 Southgate Athletic, a.e.t., 3-4 on penalties";
// an undecided shoot-out is "2-2 on penalties so far".
std::string ResultHeadline(const MatchState& state);

// What the result graphic shows, as JSON: {"teams" (as in the match document), "score1", "score2",
// "afterExtraTime", "penalties": null or {"goals1", "goals2", "decided", "winner"}, "status":
// the running period's name, "Half-time" or "Break" between periods, "Full time" once the match is
// over, "" before kick-off, "goals": [{"team", "minute", "player", "ownGoal", "penalty"}] in the order of the
// minutes, "headline": ResultHeadline's line}.
std::string ResultJson(const MatchSnapshot& snapshot);

}  // namespace velmarch
