// The match the report tests read: a cup final to penalties (format kReportFormat) between teams
// whose names a browser, a spreadsheet or a CSV reader could take for something else.
#pragma once

#include <memory>

#include "local_instant.h"
#include "match_events.h"
#include "match_state.h"
#include "match_teams.h"

namespace velmarch::test {

inline constexpr char kReportFormat[] = "2x45+2x15+pen";
inline constexpr char kHomeName[] = "<b>&\"";
inline constexpr char kAwayName[] = "Zo\xc3\xab \"Rovers\", FC";
inline constexpr char kScorer[] = "O'Neil, \"Jr\"";
inline constexpr char kFormulaName[] = "=HYPERLINK(\"x\")";
inline constexpr LocalTicks kSummerOffset = 2 * 3600 * kTicksPerSecond;

// The shoot-out: kicks in turn from the home team, scored and missed so that the away team wins
// 4-3 with the last one.
inline Shootout ReportShootout() {
  Shootout shootout{.begun = true};
  int team = 1;
  for (const char kick : "ssmssssmms") {
    if (kick == '\0') break;
    shootout.kicks.push_back({team, kick == 's' ? KickResult::kScored : KickResult::kMissed});
    team = 3 - team;
  }
  return shootout;
}

// The final over: 1-0 at half-time, 2-1 at full time, 2-2 after extra time, 3-4 on penalties;
// eight events named as above; each period in the log with its end, score and additional minutes,
// in Central European summer time; every counter of both teams.
inline MatchState ReportMatch() {
  MatchTeams teams;
  teams.Team(1) = {kHomeName, "B&", "#1f4ea8", "#ffffff",
                   {{9, kScorer}, {1, "G. <Keeper>"}, {7, "A. Off"}, {5, "R. Ed"}, {14, "B. On"}, {12, "C. Bench"}},
                   {1, 9, 7, 5}, {14, 12}, 9, 1};
  teams.Team(2) = {kAwayName, "ZRF", "#ffd21f", ""};
  teams.officials = {"County Cup <Final>", "Riverside Park", "R. O'Whistle", {"A. Flag", "B. \"Flag\""}, "D. Board"};
  MatchEvents events;
  RecordKickOff(events, 1, At(2026, 5, 16, 15, 0, 0), kSummerOffset);
  RecordEvent(events, {.type = EventType::kGoal, .team = 1, .minute = "23'", .player = {9, kScorer}});
  RecordEvent(events, {.type = EventType::kYellow, .team = 2, .minute = "45+2'", .player = {0, kFormulaName}});
  RecordPeriodAdditional(events, 3);
  RecordPeriodEnd(events, At(2026, 5, 16, 15, 48, 12), kSummerOffset, 1, 0);
  RecordKickOff(events, 2, At(2026, 5, 16, 16, 2, 0), kSummerOffset);
  RecordEvent(events, {.type = EventType::kGoal, .team = 2, .minute = "52'", .player = {0, "Zo\xc3\xab"}, .penalty = true});
  RecordEvent(events, {.type = EventType::kSubstitution, .team = 1, .minute = "60'", .player = {7, "A. Off"},
                       .playerOn = {14, "B. On"}});
  RecordEvent(events, {.type = EventType::kGoal, .team = 1, .minute = "90+3'", .player = {}, .ownGoal = true});
  // A straight red entered late, its minute edited to the first half's 45th: it sorts before the
  // yellow of 45+2'.
  RecordEvent(events, {.type = EventType::kRed, .team = 1, .minute = "45'", .player = {5, "R. Ed"}});
  RecordPeriodAdditional(events, 4);
  RecordPeriodEnd(events, At(2026, 5, 16, 16, 51, 5), kSummerOffset, 2, 1);
  RecordKickOff(events, 3, At(2026, 5, 16, 16, 53, 0), kSummerOffset);
  RecordEvent(events, {.type = EventType::kRed, .team = 2, .minute = "98'", .player = {0, kFormulaName},
                       .secondYellow = true});
  RecordPeriodAdditional(events, 1);
  RecordPeriodEnd(events, At(2026, 5, 16, 17, 9, 2), kSummerOffset, 2, 1);
  RecordKickOff(events, 4, At(2026, 5, 16, 17, 10, 0), kSummerOffset);
  RecordEvent(events, {.type = EventType::kGoal, .team = 2, .minute = "105+1'", .player = {11, "J. Atl\xc3\xa9tico"}});
  RecordPeriodAdditional(events, 2);
  RecordPeriodEnd(events, At(2026, 5, 16, 17, 26, 40), kSummerOffset, 2, 2);
  RecordKickOff(events, 5, At(2026, 5, 16, 17, 27, 0), kSummerOffset);
  RecordPeriodEnd(events, At(2026, 5, 16, 17, 39, 30), kSummerOffset, 2, 2);
  return {.period = 0, .start = At(2026, 5, 16, 17, 27, 0), .score1 = 2, .score2 = 2, .shootout = ReportShootout(),
          .teams = std::make_shared<const MatchTeams>(teams), .events = std::make_shared<const MatchEvents>(events),
          .statistics = {{{{{14, 6, 7, 11, 2, 5}}, {{9, 7, 3, 16, 4, 4}}}}}};
}

}  // namespace velmarch::test
