// A match's goals as the console tests read them: team, minute and scorer, in the order recorded.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "event_feed.h"
#include "match_state.h"

namespace velmarch::test {

struct Goal {
  int team = 1;
  std::string minute;
  // PlayerText of the scorer: "9 A. Striker", or "" for a goal without one.
  std::string scorer = {};

  friend bool operator==(const Goal&, const Goal&) = default;
};

inline void PrintTo(const Goal& goal, std::ostream* out) {
  *out << "{team " << goal.team << ", \"" << goal.minute << "\", \"" << goal.scorer << "\"}";
}

// The goals of a published match.
inline std::vector<Goal> GoalsOf(const MatchState& match) {
  std::vector<Goal> goals;
  for (const MatchEvent& event : EventsOf(match).events) {
    if (event.type == EventType::kGoal) goals.push_back({event.team, event.minute, PlayerText(event.player)});
  }
  return goals;
}

}  // namespace velmarch::test
