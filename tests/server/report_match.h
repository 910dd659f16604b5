// The match the report tests read: names a browser, a spreadsheet or a CSV reader could take for
// something else, played into the second period at 2-1.
#pragma once

#include <memory>

#include "local_instant.h"
#include "match_events.h"
#include "match_state.h"
#include "match_teams.h"

namespace velmarch::test {

inline constexpr char kHomeName[] = "<b>&\"";
inline constexpr char kAwayName[] = "Zo\xc3\xab \"Rovers\", FC";
inline constexpr char kScorer[] = "O'Neil, \"Jr\"";
inline constexpr char kFormulaName[] = "=HYPERLINK(\"x\")";
inline constexpr LocalTicks kSummerOffset = 2 * 3600 * kTicksPerSecond;

// The match in the second period at 2-1, its teams and six events named as above, kicked off in
// Central European summer time.
inline MatchState ReportMatch() {
  MatchTeams teams;
  teams.Team(1).name = kHomeName;
  teams.Team(1).shortName = "B&";
  teams.Team(2).name = kAwayName;
  teams.Team(2).shortName = "ZRF";
  MatchEvents events;
  RecordKickOff(events, 1, At(2026, 5, 16, 15, 0, 0), kSummerOffset);
  RecordEvent(events, {.type = EventType::kGoal, .team = 1, .minute = "23'", .player = {9, kScorer}});
  RecordEvent(events, {.type = EventType::kYellow, .team = 2, .minute = "45+2'", .player = {0, kFormulaName}});
  RecordKickOff(events, 2, At(2026, 5, 16, 16, 2, 0), kSummerOffset);
  RecordEvent(events, {.type = EventType::kGoal, .team = 2, .minute = "52'", .player = {0, "Zo\xc3\xab"}, .penalty = true});
  RecordEvent(events, {.type = EventType::kSubstitution, .team = 1, .minute = "60'", .player = {7, "A. Off"},
                       .playerOn = {14, "B. On"}});
  RecordEvent(events, {.type = EventType::kGoal, .team = 1, .minute = "90+3'", .player = {}, .ownGoal = true});
  // A straight red entered late, its minute edited to the first half's 45th: it sorts before the
  // yellow of 45+2'.
  RecordEvent(events, {.type = EventType::kRed, .team = 1, .minute = "45'", .player = {5, "R. Ed"}});
  return {.period = 2, .start = At(2026, 5, 16, 16, 2, 0), .score1 = 2, .score2 = 1,
          .teams = std::make_shared<const MatchTeams>(teams), .events = std::make_shared<const MatchEvents>(events)};
}

}  // namespace velmarch::test
