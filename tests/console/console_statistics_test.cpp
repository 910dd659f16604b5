// The statistics in the operator logic: the control API's statistic command counts one team's
// counter, refuses what would leave its range, publishes once a command, and a restored match keeps them.
#include <gtest/gtest.h>

#include <string>

#include "console_harness.h"
#include "control_apply.h"

namespace velmarch::test {
namespace {

// The statistic command for the counter called name of team.
ControlCommand StatisticControl(int team, const std::string& name, ControlOperation operation, std::int64_t value) {
  ControlCommand command = Command(ControlTarget::kStatistic, operation, value);
  command.team = team;
  // The lookup's result is dereferenced unchecked, so name must be one that StatisticNamed knows.
  command.statistic = *StatisticNamed(name);
  return command;
}

TEST(ConsoleStatistics, EachCommandCountsOneTeamsCounterAndPublishesOnce) {
  ConsoleHarness h;
  h.Open();

  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Apply(h, StatisticControl(1, "corners", ControlOperation::kAdd, 1)).verdict, ControlVerdict::kApplied);
  }
  // A negative step counts down: three corners less one leaves the 2 expected below.
  EXPECT_EQ(Apply(h, StatisticControl(1, "corners", ControlOperation::kAdd, -1)).verdict, ControlVerdict::kApplied);
  EXPECT_EQ(Apply(h, StatisticControl(2, "fouls", ControlOperation::kSet, 11)).verdict, ControlVerdict::kApplied);

  // Three additions, one subtraction and one set make five publications, so opening the dialog
  // adds none of its own.
  ASSERT_EQ(h.published.size(), 5U);
  // Comparing whole statistics also catches a command that counts for the wrong team or touches
  // another counter.
  MatchStatistics expected;
  expected.Value(1, *StatisticNamed("corners")) = 2;
  expected.Value(2, *StatisticNamed("fouls")) = 11;
  EXPECT_EQ(h.Last().statistics, expected);
  EXPECT_EQ(h.console.PublishedMatch().statistics, expected);
  // Nothing else of the match moved.
  EXPECT_EQ(h.Last().score1, 0);
  EXPECT_EQ(h.Last().period, 0);
}

TEST(ConsoleStatistics, AResultOutsideTheRangeIsRefusedAndNothingIsPublished) {
  ConsoleHarness h;
  h.Open();
  // Team 2's saves start at the top of the range, so that adding just 1 must be refused.
  ASSERT_EQ(Apply(h, StatisticControl(2, "saves", ControlOperation::kSet, kHighestStatistic)).verdict,
            ControlVerdict::kApplied);

  // Both limits are crossed by a step and by a set: 999 + 1, 0 - 1, then -1 and 1000 given
  // outright.
  for (const ControlCommand& command : {StatisticControl(2, "saves", ControlOperation::kAdd, 1),
                                        StatisticControl(1, "saves", ControlOperation::kAdd, -1),
                                        StatisticControl(1, "shots", ControlOperation::kSet, -1),
                                        StatisticControl(1, "shots", ControlOperation::kSet, 1000)}) {
    const ControlOutcome outcome = Apply(h, command);
    EXPECT_EQ(outcome.verdict, ControlVerdict::kInvalid);
    EXPECT_NE(outcome.refusal.sentence.find("must stay between 0 and 999."), std::string::npos)
        << outcome.refusal.sentence;
  }
  // The one publication is the set that prepared the test; the four refusals add nothing.
  EXPECT_EQ(h.published.size(), 1U);
  EXPECT_EQ(h.console.PublishedMatch().statistics.Value(2, *StatisticNamed("saves")), kHighestStatistic);
}

TEST(ConsoleStatistics, ARestoredMatchCountsOnFromItsStatistics) {
  ConsoleHarness h;
  MatchState restored;
  restored.statistics.Value(1, *StatisticNamed("shots")) = 8;
  // The match is restored before the dialog opens, and its statistics are served before any
  // command arrives.
  h.console.RestoreMatch(restored, true);
  h.Open();

  EXPECT_EQ(h.console.PublishedMatch().statistics, restored.statistics);
  // The step adds to the restored 8 and gives 9; a count begun afresh would give 1.
  ASSERT_EQ(Apply(h, StatisticControl(1, "shots", ControlOperation::kAdd, 1)).verdict, ControlVerdict::kApplied);
  EXPECT_EQ(h.Last().statistics.Value(1, *StatisticNamed("shots")), 9);
}

}  // namespace
}  // namespace velmarch::test
