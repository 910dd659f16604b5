// Answering No to "Start period now ?" changes nothing. It used to end the running period: one
// natural answer took the match clock off air.
#include <gtest/gtest.h>

#include <ostream>

#include "console_harness.h"
#include "local_instant.h"

namespace velmarch::test {
namespace {

// The period running when the operator picks another entry and answers No.
struct DeclineCase {
  const char* name;
  int running;
  int chosen;
};

void PrintTo(const DeclineCase& c, std::ostream* out) { *out << c.name; }

class ConsoleDecline : public ::testing::TestWithParam<DeclineCase> {};

TEST_P(ConsoleDecline, KeepsThePeriodTheStartAndTheSelection) {
  const DeclineCase& c = GetParam();
  ConsoleHarness h;
  h.Open();
  h.clock.Set(OnMatchDay(15, 2, 7, 348));
  if (c.running != 0) h.view.Choose(c.running);
  const MatchState before = h.console.PublishedMatch();
  const std::vector<int> fieldsBefore = h.StartFields();
  h.published.clear();
  h.view.answer = false;
  h.clock.Set(OnMatchDay(15, 30, 0));

  h.view.Choose(c.chosen);

  EXPECT_EQ(h.view.questions.size(), c.running != 0 ? 2u : 1u);
  EXPECT_EQ(h.view.selection, c.running);
  EXPECT_EQ(h.StartFields(), fieldsBefore);
  EXPECT_TRUE(h.published.empty());
  EXPECT_EQ(h.console.PublishedMatch(), before);
  h.view.Tick();
  EXPECT_EQ(h.view.clockText, c.running == 1 ? "27:52.7" : "---");
}

INSTANTIATE_TEST_SUITE_P(Answers, ConsoleDecline,
                         ::testing::Values(DeclineCase{"Time2WhileTime1Runs", 1, 2},
                                           DeclineCase{"Time1AgainWhileItRuns", 1, 1},
                                           DeclineCase{"Time1WithNoPeriodRunning", 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmarch::test
