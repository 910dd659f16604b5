// Compares matches by what they hold: the published teams and events are shared pointers, which
// the state's own == compares by address.
#pragma once

#include "match_state.h"

namespace velmarch::test {

// The match without its teams and events: the clock, the scores and the shoot-out.
inline MatchState ClockFields(MatchState match) {
  match.teams = nullptr;
  match.events = nullptr;
  return match;
}

// Whether a and b hold the same values, their teams and events compared by content.
inline bool SameMatch(const MatchState& a, const MatchState& b) {
  return ClockFields(a) == ClockFields(b) && TeamsOf(a) == TeamsOf(b) && EventsOf(a) == EventsOf(b);
}

}  // namespace velmarch::test
