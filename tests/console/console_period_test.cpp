// Starting and ending periods: the question, the start-time cascade, the tenths rounding, the net
// rule, edits of the start time and the clock face of the working copy.
#include <gtest/gtest.h>

#include <ostream>

#include "console_harness.h"
#include "local_instant.h"

namespace velmarch::test {
namespace {

// The start-time fields are set one after another; the feeds see only the match they end at.
TEST(ConsolePeriod, ConfirmedStartPublishesOnlyTheFinalState) {
  ConsoleHarness h;
  h.Open();
  h.clock.Set(OnMatchDay(15, 2, 7, 348));

  h.view.Choose(1);

  ASSERT_EQ(h.view.questions.size(), 1u);
  EXPECT_EQ(h.view.questions[0].text, "Start period now ?");
  EXPECT_EQ(h.view.questions[0].caption, "Velmarch");
  EXPECT_EQ(WithoutRecords(h.published), (std::vector<MatchState>{{1, OnMatchDay(15, 2, 7, 300)}}));
  EXPECT_EQ(h.console.PublishedMatch(), h.Last());
  EXPECT_EQ(h.StartFields(), (std::vector<int>{15, 2, 7, 3}));
  EXPECT_EQ(h.view.selection, 1);
}

// A confirmation at 15:02:07 and this millisecond.
struct TenthsCase {
  int millisecond;
  int tenths;
  int startMillisecond;
};

// Names each row by its millisecond in test output.
void PrintTo(const TenthsCase& c, std::ostream* out) { *out << c.millisecond << " ms"; }

class ConsoleTenths : public ::testing::TestWithParam<TenthsCase> {};

TEST_P(ConsoleTenths, ConfirmationTakesTheNearestTenthHeldAt9) {
  const TenthsCase& c = GetParam();
  ConsoleHarness h;
  h.Open();
  h.clock.Set(OnMatchDay(15, 2, 7, c.millisecond));

  h.view.Choose(2);

  EXPECT_EQ(h.StartFields(), (std::vector<int>{15, 2, 7, c.tenths}));
  EXPECT_EQ(WithoutRecords(h.Last()), (MatchState{2, OnMatchDay(15, 2, 7, c.startMillisecond)}));
}

INSTANTIATE_TEST_SUITE_P(Milliseconds, ConsoleTenths,
                         ::testing::Values(TenthsCase{0, 0, 0}, TenthsCase{50, 0, 0}, TenthsCase{51, 1, 100},
                                           TenthsCase{348, 3, 300}, TenthsCase{350, 3, 300},
                                           TenthsCase{351, 4, 400}, TenthsCase{950, 9, 900},
                                           TenthsCase{960, 9, 900}, TenthsCase{999, 9, 900}));

TEST(ConsolePeriod, StartIsReadAfterTheAnswerAndKeptOnTheTenthWhenNoFieldChanges) {
  ConsoleHarness h;
  h.Open();
  h.clock.Set(OnMatchDay(15, 2, 7, 348));
  h.view.Choose(1);
  h.published.clear();
  // Asked at 16:00, answered at 15:02:07.312: every field already shows that time to the tenth.
  h.clock.Set(OnMatchDay(16, 0, 0));
  h.view.whileAsked = [&] { h.clock.Set(OnMatchDay(15, 2, 7, 312)); };

  h.view.Choose(2);

  // No field changed, yet the start was rebuilt from the fields before the period went out.
  EXPECT_EQ(WithoutRecords(h.published), (std::vector<MatchState>{{2, OnMatchDay(15, 2, 7, 300)}}));
  h.view.Tick();
  EXPECT_EQ(h.view.clockText, "45:00.0");
}

TEST(ConsolePeriod, ARestartFromTheDialogPublishesOnce) {
  ConsoleHarness h;
  h.Open();
  h.clock.Set(OnMatchDay(15, 2, 7, 348));
  h.view.Choose(1);
  h.published.clear();
  h.clock.Set(OnMatchDay(15, 2, 9, 348));

  h.view.Choose(1);

  EXPECT_EQ(WithoutRecords(h.published), (std::vector<MatchState>{{1, OnMatchDay(15, 2, 9, 300)}}));
}

// A selection that starts no period while Time 1 runs, and the operator's answer to the question.
struct EndCase {
  const char* name;
  int index;
  bool answer;
};

void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }

class ConsolePeriodEnd : public ::testing::TestWithParam<EndCase> {};

// One stray key on the period box must not end a half: Yes ends it and keeps the start, No keeps
// it running as it was.
TEST_P(ConsolePeriodEnd, AsksBeforeEndingTheRunningPeriod) {
  const EndCase& c = GetParam();
  ConsoleHarness h;
  h.Open();
  h.clock.Set(OnMatchDay(15, 2, 7, 348));
  h.view.Choose(1);
  h.view.questions.clear();
  h.published.clear();
  h.view.answer = c.answer;
  h.clock.Set(OnMatchDay(15, 30, 0));

  h.view.Choose(c.index);

  ASSERT_EQ(h.view.questions.size(), 1u);
  EXPECT_EQ(h.view.questions[0].text, "End Time 1 now ?");
  EXPECT_EQ(h.view.selection, c.answer ? 0 : 1);
  EXPECT_EQ(h.StartFields(), (std::vector<int>{15, 2, 7, 3}));
  if (c.answer) {
    EXPECT_EQ(WithoutRecords(h.published), (std::vector<MatchState>{{0, OnMatchDay(15, 2, 7, 300)}}));
  } else {
    EXPECT_TRUE(h.published.empty());
  }
  h.view.Tick();
  EXPECT_EQ(h.view.clockText, c.answer ? "---" : "27:52.7");
}

INSTANTIATE_TEST_SUITE_P(Selections, ConsolePeriodEnd,
                         ::testing::Values(EndCase{"NoTimeYes", 0, true}, EndCase{"NoTimeNo", 0, false},
                                           EndCase{"NoSelectionYes", -1, true}, EndCase{"NoSelectionNo", -1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ConsolePeriod, NoTimeWithNoPeriodRunningAsksNothing) {
  ConsoleHarness h;
  h.Open();

  h.view.Choose(0);

  EXPECT_TRUE(h.view.questions.empty());
  EXPECT_EQ(h.view.selection, 0);
  EXPECT_EQ(h.console.PublishedMatch().period, 0);
}

// One edit of a start-time field after a period started at 00:00:30.000 on the match day.
struct EditCase {
  const char* name;
  Field field;
  int value;
  LocalTicks start;
};

void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; }

class ConsoleStartEdit : public ::testing::TestWithParam<EditCase> {};

TEST_P(ConsoleStartEdit, MovesTheStartWithinItsDateWithoutCarry) {
  const EditCase& c = GetParam();
  ConsoleHarness h;
  h.Open();
  h.clock.Set(OnMatchDay(0, 0, 30));
  h.view.Choose(1);
  h.published.clear();

  h.view.Type(c.field, c.value);

  EXPECT_EQ(WithoutRecords(h.published), (std::vector<MatchState>{{1, c.start}}));
  EXPECT_EQ(h.view.clockText, "");  // the face follows at the next tick
}

INSTANTIATE_TEST_SUITE_P(
    Fields, ConsoleStartEdit,
    ::testing::Values(EditCase{"HourKeepsTheDate", kStartHourField, 23, OnMatchDay(23, 0, 30)},
                      EditCase{"MinuteAlone", kStartMinuteField, 59, OnMatchDay(0, 59, 30)},
                      EditCase{"SecondDoesNotCarry", kStartSecondField, 0, OnMatchDay(0, 0, 0)},
                      EditCase{"Tenths", kStartTenthsField, 7, OnMatchDay(0, 0, 30, 700)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConsolePeriod, StartEditsRunWithoutAPeriodToo) {
  ConsoleHarness h;
  h.Open();

  h.view.Type(kStartMinuteField, 5);

  // The date comes from the start instant, which is the first day of the calendar until a period starts.
  EXPECT_EQ(WithoutRecords(h.published), (std::vector<MatchState>{{0, At(1601, 1, 1, 0, 5, 0)}}));
}

TEST(ConsolePeriod, TimerShowsTheFaceOfTheRunningPeriod) {
  ConsoleHarness h;
  h.Open();
  h.clock.Set(OnMatchDay(15, 0, 0));
  h.view.Choose(1);
  h.clock.Set(OnMatchDay(15, 12, 34, 567));

  h.view.Tick();

  EXPECT_EQ(h.view.clockText, "12:34.6");
}

}  // namespace
}  // namespace velmarch::test
