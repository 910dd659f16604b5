// The period log the console keeps as the operator starts and ends periods, and the line under the
// scores that says the break's countdown and full time, while the face and /state stay as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console_harness.h"
#include "local_instant.h"
#include "loopback_http.h"
#include "match_phase.h"
#include "scoped_format.h"

namespace velmarch::test {
namespace {

// The log as last published.
std::vector<PeriodKickOff> LogOf(const ConsoleHarness& h) { return EventsOf(h.Last()).kickOffs; }

TEST(ConsolePeriodLog, EachRowKeepsItsEndTheScoreThenAndTheMinutesAnnouncedInIt) {
  ConsoleHarness h;
  h.Open();
  h.clock.Set(OnMatchDay(15, 0, 0));
  h.view.Choose(1);
  h.view.Type(kScore1Field, 1);
  h.view.Type(kAdditionalField, 2);
  h.view.ClickUpdateAdditional();
  EXPECT_EQ(LogOf(h), (std::vector<PeriodKickOff>{{.period = 1, .start = OnMatchDay(15, 0, 0), .additionalMinutes = 2}}));

  h.clock.Set(OnMatchDay(15, 47, 10));
  h.view.Choose(0);
  const PeriodKickOff firstHalf{1, OnMatchDay(15, 0, 0), 0, OnMatchDay(15, 47, 10), 0, 1, 0, 2};
  EXPECT_EQ(LogOf(h), std::vector<PeriodKickOff>{firstHalf});
  // Minutes announced at the break belong to no period.
  h.view.Type(kAdditionalField, 5);
  h.view.ClickUpdateAdditional();
  EXPECT_EQ(LogOf(h), std::vector<PeriodKickOff>{firstHalf});

  // Starting another period ends the one running, as ending it would.
  h.clock.Set(OnMatchDay(16, 2, 0));
  h.view.Choose(2);
  h.view.Type(kScore2Field, 1);
  h.clock.Set(OnMatchDay(16, 50, 0));
  h.view.Choose(1);
  // Time 1 started again begins its row anew, after the others.
  ASSERT_EQ(LogOf(h).size(), 2u);
  EXPECT_EQ(LogOf(h)[0], (PeriodKickOff{2, OnMatchDay(16, 2, 0), 0, OnMatchDay(16, 50, 0), 0, 1, 1, 0}));
  EXPECT_EQ(LogOf(h)[1], (PeriodKickOff{.period = 1, .start = OnMatchDay(16, 50, 0)}));
}

// The line under the scores after each step of a match, at a time of day.
struct LineStep {
  // The period chosen (-1 for none), the scores typed, then the tick's time of day.
  int choose;
  int score1;
  int score2;
  LocalTicks at;
  const char* line;
};

TEST(ConsoleStatusLine, CountsTheBreakDownAndSaysFullTimeWithoutTouchingTheFace) {
  const ScopedFormat format("2x45+2x15+pen");
  UseBreaks({.halfTime = 15, .beforeExtraTime = 5, .shortBreak = 1});
  ConsoleHarness h;
  h.Open();
  const LineStep steps[] = {
      {-1, 0, 0, OnMatchDay(15, 0, 0), ""},
      {1, 0, 0, OnMatchDay(15, 0, 0), ""},
      {0, 1, 0, OnMatchDay(15, 47, 10), "Half-time: 15:00 to Time 2"},
      {-1, 1, 0, OnMatchDay(15, 47, 38), "Half-time: 14:32 to Time 2"},
      {-1, 1, 0, OnMatchDay(16, 2, 10), "Half-time: 00:00 to Time 2"},
      {-1, 1, 0, OnMatchDay(16, 9, 0), "Half-time: 00:00 to Time 2"},
      {2, 1, 0, OnMatchDay(16, 9, 0), ""},
      // Level at the end of regular time: extra time follows.
      {0, 1, 1, OnMatchDay(16, 55, 0), "Break: 05:00 to Extra 1"},
      // A goal put right at the break: the match is over.
      {-1, 2, 1, OnMatchDay(16, 55, 30), "Full time"},
      {-1, 1, 1, OnMatchDay(16, 55, 31), "Break: 04:29 to Extra 1"},
      {3, 1, 1, OnMatchDay(17, 0, 0), ""},
      {0, 1, 1, OnMatchDay(17, 16, 0), "Break: 01:00 to Extra 2"},
      {4, 1, 1, OnMatchDay(17, 17, 0), ""},
      {0, 1, 1, OnMatchDay(17, 33, 0), "Break: 01:00 to Penalties"},
      {-1, 1, 1, OnMatchDay(17, 33, 15), "Break: 00:45 to Penalties"},
      {5, 1, 1, OnMatchDay(17, 34, 0), "First kick: either team"},
  };
  for (const LineStep& step : steps) {
    h.clock.Set(step.at);
    if (step.choose >= 0) h.view.Choose(step.choose);
    h.view.Type(kScore1Field, step.score1);
    h.view.Type(kScore2Field, step.score2);
    h.view.Tick();
    EXPECT_EQ(h.view.statusLine, step.line) << "at " << LocalTicks(step.at);
    if (step.choose <= 0) {
      EXPECT_EQ(h.view.clockText, L"---");
    }
  }
  for (int round = 0; round < 3; ++round) {
    h.view.ClickShootout("IDC_KICK1_SCORED");
    h.view.ClickShootout("IDC_KICK2_MISSED");
  }
  EXPECT_EQ(h.view.statusLine, "Full time");
  EXPECT_EQ(GetBody(h.console.ServerPort(), "/state").value_or("no reply"), "1 1 7200 0 0");
  UseBreaks({});
}

}  // namespace
}  // namespace velmarch::test
