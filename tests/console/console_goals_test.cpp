// The goals number the scores: every change of a score, at the desk or by the control API, adds
// goals without a scorer at the broadcast minute or removes the latest ones, in the score's own
// publication; a goal recorded or deleted by the control API moves its score by exactly one.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "console_harness.h"
#include "control_apply.h"
#include "goal_list.h"
#include "local_instant.h"

namespace velmarch::test {
namespace {

using enum ControlTarget;
using enum ControlOperation;

// Opens the dialog on a Time 1 that kicked off at 15:00:00 and stands at 22:30 ("23'").
void OpenAtMinute23(ConsoleHarness& h) {
  h.Open();
  h.clock.Set(OnMatchDay(15, 0, 0));
  h.view.Choose(1);
  h.clock.Set(OnMatchDay(15, 22, 30));
  h.published.clear();
}

// A goal of team recorded remotely, its scorer by shirt number (0: none).
ControlCommand GoalOf(int team, int number = 0) {
  EventCommand goal{.type = EventType::kGoal, .team = team};
  if (number != 0) goal.player = EventPlayer{.number = number};
  return EventControl(goal);
}

ControlCommand Deletion(int id) { return EventControl({.id = id, .remove = true}); }

// Operator actions on the match at 23', the goals they leave and the scores.
struct NumberingCase {
  const char* name;
  std::function<void(ConsoleHarness&)> act;
  std::vector<Goal> goals;
  int score1;
  int score2;
};

void PrintTo(const NumberingCase& c, std::ostream* out) { *out << c.name; }

class ConsoleGoalNumbering : public ::testing::TestWithParam<NumberingCase> {};

// Every publication carries as many goals of a team as its score, so no feed ever sees them disagree.
TEST_P(ConsoleGoalNumbering, EveryScoreChangeNumbersTheGoalsInItsOwnPublication) {
  const NumberingCase& c = GetParam();
  ConsoleHarness h;
  OpenAtMinute23(h);

  c.act(h);

  EXPECT_EQ(GoalsOf(h.console.PublishedMatch()), c.goals);
  EXPECT_EQ(h.Last().score1, c.score1);
  EXPECT_EQ(h.Last().score2, c.score2);
  EXPECT_EQ(h.Last(), h.console.PublishedMatch());
  for (const MatchState& published : h.published) {
    EXPECT_EQ(GoalCount(EventsOf(published), 1), published.score1);
    EXPECT_EQ(GoalCount(EventsOf(published), 2), published.score2);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Actions, ConsoleGoalNumbering,
    ::testing::Values(
        NumberingCase{"UpAtTheDesk", [](ConsoleHarness& h) { h.view.Step(kScore1Field, 1); }, {{1, "23'"}}, 1, 0},
        NumberingCase{"TypedAtTheDesk", [](ConsoleHarness& h) { h.view.Type(kScore2Field, 2); },
                      {{2, "23'"}, {2, "23'"}}, 0, 2},
        NumberingCase{"DownRemovesTheLatest",
                      [](ConsoleHarness& h) {
                        h.view.Step(kScore1Field, 1);
                        h.clock.Set(OnMatchDay(15, 30, 0));
                        h.view.Step(kScore1Field, 1);
                        h.view.Step(kScore1Field, -1);
                      },
                      {{1, "23'"}}, 1, 0},
        // A -1 at the desk seconds after the spotter named a scorer took off his goal.
        NumberingCase{"DownSparesTheNamedScorer",
                      [](ConsoleHarness& h) {
                        h.view.Step(kScore1Field, 1);
                        h.clock.Set(OnMatchDay(15, 30, 0));
                        ASSERT_EQ(Apply(h, GoalOf(1, 4)).verdict, ControlVerdict::kApplied);
                        h.view.Step(kScore1Field, -1);
                      },
                      {{1, "31'", "4"}}, 1, 0},
        NumberingCase{"RemoteDownSparesTheNamedScorers",
                      [](ConsoleHarness& h) {
                        ASSERT_EQ(Apply(h, GoalOf(2, 7)).verdict, ControlVerdict::kApplied);
                        h.view.Step(kScore2Field, 1);
                        ASSERT_EQ(Apply(h, GoalOf(2, 8)).verdict, ControlVerdict::kApplied);
                        h.view.Step(kScore2Field, 1);
                        ASSERT_EQ(Apply(h, kScore2, kAdd, -2).verdict, ControlVerdict::kApplied);
                      },
                      {{2, "23'", "7"}, {2, "23'", "8"}}, 0, 2},
        NumberingCase{"DownTakesTheLatestOnceEveryGoalHasAScorer",
                      [](ConsoleHarness& h) {
                        ASSERT_EQ(Apply(h, GoalOf(1, 9)).verdict, ControlVerdict::kApplied);
                        h.clock.Set(OnMatchDay(15, 30, 0));
                        ASSERT_EQ(Apply(h, GoalOf(1, 4)).verdict, ControlVerdict::kApplied);
                        h.view.Step(kScore1Field, -1);
                      },
                      {{1, "23'", "9"}}, 1, 0},
        NumberingCase{"ALowerSetRemovesSeveral",
                      [](ConsoleHarness& h) {
                        h.view.Type(kScore1Field, 3);
                        h.clock.Set(OnMatchDay(15, 40, 0));
                        h.view.Step(kScore2Field, 1);
                        h.view.Type(kScore1Field, 1);
                      },
                      {{1, "23'"}, {2, "41'"}}, 1, 1},
        NumberingCase{"RemoteScoreCommands",
                      [](ConsoleHarness& h) {
                        ASSERT_EQ(Apply(h, kScore2, kAdd, 2).verdict, ControlVerdict::kApplied);
                        ASSERT_EQ(Apply(h, kScore1, kSet, 1).verdict, ControlVerdict::kApplied);
                        ASSERT_EQ(Apply(h, kScore2, kSet, 0).verdict, ControlVerdict::kApplied);
                      },
                      {{1, "23'"}}, 1, 0},
        NumberingCase{"InOvertime",
                      [](ConsoleHarness& h) {
                        h.clock.Set(OnMatchDay(15, 46, 10));
                        h.view.Step(kScore1Field, 1);
                      },
                      {{1, "45+2'"}}, 1, 0},
        // A period left running for days reaches minutes no event keeps.
        NumberingCase{"DaysIntoThePeriod",
                      [](ConsoleHarness& h) {
                        h.clock.Set(OnMatchDay(15, 0, 0) + 3 * 24 * 3600 * kTicksPerSecond);
                        h.view.Step(kScore1Field, 1);
                      },
                      {{1, ""}}, 1, 0},
        NumberingCase{"WithNoPeriodRunning",
                      [](ConsoleHarness& h) {
                        h.view.Choose(0);
                        h.view.Step(kScore2Field, 1);
                      },
                      {{2, ""}}, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConsoleGoals, ARemoteGoalAddsOneOnceAndItsDeletionTakesOneOff) {
  ConsoleHarness h;
  MatchTeams teams;
  teams.Team(1).squad = {{9, "A. Striker"}};
  h.console.SetTeams(teams);
  OpenAtMinute23(h);

  const ControlOutcome recorded = Apply(h, GoalOf(1, 9));
  EXPECT_EQ(recorded.verdict, ControlVerdict::kApplied);
  EXPECT_EQ(recorded.eventId, 1);
  EXPECT_EQ(h.view.FieldValue(kScore1Field), 1);
  ASSERT_EQ(h.published.size(), 1u);
  EXPECT_EQ(GoalsOf(h.Last()), (std::vector<Goal>{{1, "23'", "9 A. Striker"}}));

  h.clock.Set(OnMatchDay(15, 25, 0));
  h.view.Step(kScore1Field, 1);
  // Once the operator's step is no longer typing, deleting the first goal leaves the desk's.
  h.clock.Set(OnMatchDay(15, 25, 3));
  EXPECT_EQ(Apply(h, Deletion(1)).verdict, ControlVerdict::kApplied);

  EXPECT_EQ(h.view.FieldValue(kScore1Field), 1);
  EXPECT_EQ(h.published.size(), 3u);
  EXPECT_EQ(h.Last().score1, 1);
  EXPECT_EQ(GoalsOf(h.Last()), (std::vector<Goal>{{1, "26'"}}));
}

// Regression: retyping "12" over "11" passed through "1" (and an emptied field through 0), which
// removed the goals above it and lost their scorers.
TEST(ConsoleGoals, RetypingAScoreDigitByDigitKeepsItsScorers) {
  for (const char* keys : {"12", "\b12"}) {
    ConsoleHarness h;
    MatchTeams teams;
    teams.Team(1).squad = {{9, "A. Striker"}};
    h.console.SetTeams(teams);
    OpenAtMinute23(h);
    ASSERT_EQ(Apply(h, GoalOf(1, 9)).verdict, ControlVerdict::kApplied);
    h.view.Type(kScore1Field, 11);
    std::vector<Goal> goals{{1, "23'", "9 A. Striker"}};
    goals.insert(goals.end(), 10, Goal{1, "23'"});
    ASSERT_EQ(GoalsOf(h.console.PublishedMatch()), goals) << keys;

    h.clock.Set(OnMatchDay(15, 30, 30));
    h.view.FocusField(kScore1Field);
    h.view.TypeKeys(kScore1Field, keys);

    goals.push_back({1, "31'"});
    EXPECT_EQ(GoalsOf(h.console.PublishedMatch()), goals) << keys;
    // A step down and up again at once is one slip: the goal comes back as it was.
    h.clock.Set(OnMatchDay(15, 31, 0));
    h.view.Step(kScore1Field, -1);
    h.view.Step(kScore1Field, 1);
    EXPECT_EQ(GoalsOf(h.console.PublishedMatch()), goals) << keys;
    // Once the operator has stopped, a lower score removes its goals for good.
    h.view.Step(kScore1Field, -1);
    h.clock.Set(OnMatchDay(15, 31, 3));
    h.view.Step(kScore1Field, 1);
    goals.back().minute = "32'";
    EXPECT_EQ(GoalsOf(h.console.PublishedMatch()), goals) << keys;
  }
}

// A goal changes the score field, which the operator may be typing in; a full field takes no goal.
TEST(ConsoleGoals, ARemoteGoalWaitsForTheOperatorsTypingAndStopsAtTheHighestScore) {
  ConsoleHarness h;
  OpenAtMinute23(h);
  h.view.FocusField(kScore1Field);
  h.view.TypeKeys(kScore1Field, "2");
  h.view.Type(kScore2Field, kHighestScore);
  h.published.clear();

  const ControlOutcome typing = Apply(h, GoalOf(1));
  const ControlOutcome full = Apply(h, GoalOf(2));
  const ControlOutcome deletion = Apply(h, Deletion(1));

  EXPECT_EQ(typing.verdict, ControlVerdict::kConflict);
  EXPECT_EQ(typing.refusal.sentence, "The operator is typing in Score 1 in the dialog; nothing was changed.");
  EXPECT_EQ(full.verdict, ControlVerdict::kConflict);
  EXPECT_EQ(full.refusal.sentence, "Score 2 is at its highest, 999; the goal was not recorded.");
  EXPECT_EQ(deletion.verdict, ControlVerdict::kConflict);
  EXPECT_TRUE(h.published.empty());
  EXPECT_EQ(GoalCount(EventsOf(h.console.PublishedMatch()), 1), 2);
  EXPECT_EQ(GoalCount(EventsOf(h.console.PublishedMatch()), 2), kHighestScore);
}

}  // namespace
}  // namespace velmarch::test
