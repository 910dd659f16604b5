// Matches at a stage for the result and report tests: periods kicked off in turn, goals at their
// minutes and a shoot-out's kicks.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "local_instant.h"
#include "match_state.h"

namespace velmarch::test {

// A goal of team at minute, without a scorer.
struct GoalAt {
  int team;
  const char* minute;
};

// What a test plays: the periods kicked off in this order (one every 50 minutes from 15:00 on the
// match day), the one running now (0: none), the goals, and the kicks taken in turn from team 1,
// each 's' scored and 'm' missed.
struct PlayedMatch {
  std::vector<Period> kickOffs;
  Period running = 0;
  std::vector<GoalAt> goals = {};
  std::string_view kicks = {};
  MatchTeams teams = {};
};

// The state of such a match, its score that of its goals.
inline MatchState StateOf(const PlayedMatch& played) {
  MatchEvents events;
  LocalTicks kickOff = OnMatchDay(15, 0, 0);
  for (const Period period : played.kickOffs) {
    RecordKickOff(events, period, kickOff, 2 * 3600 * kTicksPerSecond);
    kickOff += 50 * 60 * kTicksPerSecond;
  }
  for (const GoalAt& goal : played.goals) RecordEvent(events, {.type = EventType::kGoal, .team = goal.team, .minute = goal.minute});
  MatchState state{.period = played.running, .score1 = GoalCount(events, 1), .score2 = GoalCount(events, 2)};
  state.shootout.begun = !played.kicks.empty() || ActiveFormat().IsShootout(played.running);
  for (std::size_t i = 0; i < played.kicks.size(); ++i) {
    state.shootout.kicks.push_back(
        {static_cast<int>(i % 2) + 1, played.kicks[i] == 's' ? KickResult::kScored : KickResult::kMissed});
  }
  state.teams = std::make_shared<const MatchTeams>(played.teams);
  state.events = std::make_shared<const MatchEvents>(events);
  return state;
}

}  // namespace velmarch::test
