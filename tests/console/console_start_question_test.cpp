// The question before a period starts says what Yes does: "Start period now ?" for a period not yet
// played, a restart for the one that runs and a warning for one already played. With Time 4 running
// at 40:00 + 00:20, Enter on "Time 4" asked the plain question, and Yes sent the clock back to 30:00.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "console_harness.h"
#include "local_instant.h"
#include "scoped_format.h"

namespace velmarch::test {
namespace {

// Periods started (0 ends the one that runs) under a format, then the entry chosen and its question.
struct QuestionCase {
  const char* name;
  const char* format;
  std::vector<Period> played;
  Period chosen;
  std::string question;
};

void PrintTo(const QuestionCase& c, std::ostream* out) { *out << c.name; }

class ConsoleStartQuestion : public ::testing::TestWithParam<QuestionCase> {};

TEST_P(ConsoleStartQuestion, SaysWhatYesDoesToThePeriod) {
  const QuestionCase& c = GetParam();
  ScopedFormat format(c.format);
  ConsoleHarness h;
  h.Open();
  for (std::size_t at = 0; at < c.played.size(); ++at) {
    h.clock.Set(OnMatchDay(15, 0, 0) + static_cast<LocalTicks>(at) * 15 * 60 * kTicksPerSecond);
    h.view.Choose(c.played[at]);
  }
  h.view.questions.clear();
  h.view.answer = false;

  h.view.Choose(c.chosen);

  ASSERT_EQ(h.view.questions.size(), 1u);
  EXPECT_EQ(h.view.questions[0].text, c.question);
  EXPECT_EQ(h.view.questions[0].caption, "Velmarch");
}

const std::string kPlain = "Start period now ?";

INSTANTIATE_TEST_SUITE_P(
    Matches, ConsoleStartQuestion,
    ::testing::Values(
        QuestionCase{"TheFirstStart", "2x45", {}, 1, kPlain},
        QuestionCase{"TheNextPeriod", "4x10", {1, 2, 3}, 4, kPlain},
        QuestionCase{"ThePeriodThatRuns", "4x10", {1, 2, 3, 4}, 4, "Restart Time 4 from 00:00 ?"},
        QuestionCase{"APeriodPlayedWhileAnotherRuns", "4x10", {1, 2, 3, 4}, 1,
                     "Time 1 has been played. Start it again from 00:00 ?"},
        // At half-time one Down chose "Time 1" and asked the plain question.
        QuestionCase{"APeriodPlayedAtTheBreak", "2x45", {1, 0}, 1,
                     "Time 1 has been played. Start it again from 00:00 ?"},
        QuestionCase{"APeriodNotYetPlayedAtTheBreak", "2x45", {1, 0}, 2, kPlain},
        // A period restarted before keeps its one kick-off, and still counts as played.
        QuestionCase{"APeriodRestartedBefore", "2x30", {1, 1, 2}, 1, "Time 1 has been played. Start it again from 00:00 ?"},
        QuestionCase{"ExtraTimeThatRuns", "2x45+2x15+pen", {1, 2, 3}, 3, "Restart Extra 1 from 00:00 ?"},
        QuestionCase{"TheShootoutThatRuns", "2x45+2x15+pen", {1, 2, 3, 4, 5}, 5,
                     "Restart the shoot-out? Its kicks are cleared."},
        QuestionCase{"TheShootoutPlayed", "2x45+2x15+pen", {1, 2, 3, 4, 5, 0}, 5,
                     "Penalties has been played. Start it again? Its kicks are cleared."}),
    [](const auto& info) { return std::string(info.param.name); });

// What was played is known from the kick-offs the journal keeps: a match restored at the break asks
// before Time 1 starts again, and not before Time 2 starts.
TEST(ConsoleStartQuestion, KnowsWhatWasPlayedAfterARestore) {
  MatchEvents events;
  RecordKickOff(events, 1, OnMatchDay(15, 0, 0), 0);
  ConsoleHarness h;
  h.clock.Set(OnMatchDay(15, 50, 0));
  h.console.RestoreMatch({.period = 0, .start = OnMatchDay(15, 0, 0),
                          .events = std::make_shared<const MatchEvents>(events)});
  h.Open();
  h.view.answer = false;

  h.view.Choose(1);
  h.view.Choose(2);

  ASSERT_EQ(h.view.questions.size(), 2u);
  EXPECT_EQ(h.view.questions[0].text, "Time 1 has been played. Start it again from 00:00 ?");
  EXPECT_EQ(h.view.questions[1].text, kPlain);
}

// Yes to the restart question starts the period from the moment of confirmation, as before.
TEST(ConsoleStartQuestion, YesRestartsThePeriodFromNow) {
  ScopedFormat format("4x10");
  ConsoleHarness h;
  h.Open();
  h.clock.Set(OnMatchDay(15, 0, 0));
  h.view.Choose(4);
  h.clock.Set(OnMatchDay(15, 10, 20));

  h.view.Choose(4);

  EXPECT_EQ(h.view.questions.back().text, "Restart Time 4 from 00:00 ?");
  EXPECT_EQ(h.Last().period, 4);
  EXPECT_EQ(h.Last().start, OnMatchDay(15, 10, 20));
  h.view.Tick();
  EXPECT_EQ(h.view.clockText, "30:00.0");
}

}  // namespace
}  // namespace velmarch::test
