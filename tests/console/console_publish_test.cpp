// What the score, additional-minutes and period handlers publish, what GetState reports from it, and
// what the publication listeners receive.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "console_harness.h"
#include "control_apply.h"
#include "local_instant.h"

namespace velmarch::test {
namespace {

// Typing a score publishes at once, with no button. Both records are compared through
// WithoutRecords because a typed score also records goals in the match; without that the
// comparison with a plain score state would fail.
TEST(ConsolePublish, EitherScoreChangePublishesBothScores) {
  ConsoleHarness h;
  h.Open();

  h.view.Type(kScore1Field, 12);
  EXPECT_EQ(WithoutRecords(h.published), (std::vector<MatchState>{{.score1 = 12}}));

  h.view.Type(kScore2Field, 1);
  EXPECT_EQ(WithoutRecords(h.Last()), (MatchState{.score1 = 12, .score2 = 1}));
  EXPECT_EQ(h.published.size(), 2u);
  // GetState gives score 1, score 2, the period's regular seconds, its seconds beyond regular
  // time, and the additional minutes. The clock values are 0 here because no period runs.
  EXPECT_EQ(h.console.GetState(), "12 1 0 0 0");
}

TEST(ConsolePublish, AdditionalMinutesArePublishedOnlyByTheButton) {
  ConsoleHarness h;
  h.Open();
  h.view.Type(kAdditionalField, 5);
  // Typing only fills the field. The value stays out of the published match until the button is
  // clicked, so a half-typed number never goes out.
  EXPECT_TRUE(h.published.empty());

  h.view.ClickUpdateAdditional();

  // Compared whole, without WithoutRecords: announcing additional minutes leaves no record in the
  // match, unlike a score.
  EXPECT_EQ(h.published, (std::vector<MatchState>{{.additionalMinutes = 5}}));
  EXPECT_EQ(h.console.GetState(), "0 0 0 0 5");
}

TEST(ConsolePublish, EndingThePeriodKeepsScoresAndAdditionalMinutes) {
  ConsoleHarness h;
  h.Open();
  h.clock.Set(OnMatchDay(15, 0, 0));
  h.view.Choose(1);
  h.view.Type(kScore1Field, 3);
  h.view.Type(kScore2Field, 2);
  h.view.Type(kAdditionalField, 5);
  h.view.ClickUpdateAdditional();
  h.clock.Set(OnMatchDay(15, 10, 0));
  // Time 1 started at 15:00:00 and the clock now reads 15:10:00, so 10 × 60 = 600 regular seconds
  // and none beyond them.
  EXPECT_EQ(h.console.GetState(), "3 2 600 0 5");

  h.view.Choose(0);

  // Ending the period takes both clock values to 0 while 3, 2 and 5 stay. The test clock has not
  // moved, so the drop from 600 comes from the period alone.
  EXPECT_EQ(h.console.GetState(), "3 2 0 0 5");
}

TEST(ConsolePublish, SnapshotIsThePublishedMatchReadWithTheClock) {
  ConsoleHarness h;
  h.Open();
  h.clock.Set(OnMatchDay(20, 47, 10));
  h.view.Choose(2);
  h.view.Type(kScore1Field, 2);
  h.clock.Set(OnMatchDay(21, 35, 12, 600));

  const MatchSnapshot snapshot = h.console.GetMatchSnapshot();

  // The state holds the kick-off, not an elapsed time; readers work that out from the snapshot's
  // own clock reading. The state therefore needs no new publication as time passes.
  EXPECT_EQ(WithoutRecords(snapshot.state), (MatchState{2, OnMatchDay(20, 47, 10), 2, 0, 0}));
  EXPECT_EQ(snapshot.now, OnMatchDay(21, 35, 12, 600));
  // From 20:47:10 to 21:35:12.6 is 2882.6 s. Time 2 counts on from 2700, giving 5582.6: the
  // regular part stops at 5400 and the remaining 182.6 is reported as 183.
  EXPECT_EQ(h.console.GetState(), "2 0 5400 183 0");
}

// Every listener hears every publication once, in order, with the whole match as it was stored,
// and may read the console's published state itself: the lock is released before it is called.
TEST(ConsolePublish, ListenersHearEachPublicationOnceWithTheWholeMatch) {
  ConsoleHarness h;
  std::vector<MatchState> second;
  std::vector<bool> sameAsPublished;
  h.console.AddPublicationListener([&](const MatchState& match) {
    second.push_back(match);
    // Compared inside the callback, so it holds only if the new state is stored before the
    // listeners are called; otherwise the console would still return the previous match here.
    sameAsPublished.push_back(match == h.console.PublishedMatch());
  });
  h.Open();
  h.clock.Set(OnMatchDay(15, 2, 7, 348));

  h.view.Type(kScore1Field, 1);
  h.view.Type(kAdditionalField, 3);
  h.view.ClickUpdateAdditional();
  h.view.Choose(1);

  // Four operator steps give three states, since typing the additional minutes publishes nothing.
  // The kick-off at 15:02:07.348 is stored as .300, because the start-time fields hold tenths.
  const std::vector<MatchState> expected{
      {0, 0, 1, 0, 0}, {0, 0, 1, 0, 3}, {1, OnMatchDay(15, 2, 7, 300), 1, 0, 3}};
  EXPECT_EQ(WithoutRecords(h.published), expected);
  EXPECT_EQ(second, h.published);
  EXPECT_EQ(sameAsPublished, std::vector<bool>(expected.size(), true));
}

using enum ControlTarget;
using enum ControlOperation;

// One operator action, from the dialog or the control API, on a match whose Time 1 kicked off at
// 14:59:59.9 with a score of 1:0.
struct ActionCase {
  // Shown when a case fails and also used as the test name's suffix, so it must be unique in the
  // suite and made of letters and digits.
  const char* name;
  std::function<void(ConsoleHarness&)> act;
};

void PrintTo(const ActionCase& c, std::ostream* out) { *out << c.name; }

// Sends a command and expects it applied.
std::function<void(ConsoleHarness&)> Remote(ControlCommand command) {
  // The command is captured by value: the parameter is gone by the time the stored function runs
  // in the test body.
  return [command](ConsoleHarness& h) { EXPECT_EQ(Apply(h, command).verdict, ControlVerdict::kApplied); };
}

class ConsoleAction : public ::testing::TestWithParam<ActionCase> {};

// Each action reaches the feeds as one new state, the one it ends at: no listener and no reader of
// the published state sees a step of the start-time fields on the way, and the revision counts one.
TEST_P(ConsoleAction, PublishesExactlyOneStateTheFinalOne) {
  ConsoleHarness h;
  h.Open();
  // One tenth before the hour, so that moving the kick-off by +1 tenth turns 14:59:59.9 into
  // 15:00:00.0 and changes all four start-time fields. Publishing after each field would then show
  // up as extra states.
  h.clock.Set(OnMatchDay(14, 59, 59, 900));
  h.view.Choose(1);
  h.view.Type(kScore1Field, 1);
  h.clock.Set(OnMatchDay(15, 45, 0, 100));
  // The set-up published states of its own; they are dropped so that the count below covers the
  // action alone.
  h.published.clear();
  const MatchState before = h.console.PublishedMatch();
  const std::uint64_t revision = h.console.GetMatchSnapshot().revision;
  std::vector<MatchState> seenWhileSetting;
  // Installed after the set-up, so it samples the published match only during the action, at the
  // moments when the view's controls are being set.
  h.view.whileSetting = [&] { seenWhileSetting.push_back(h.console.PublishedMatch()); };

  GetParam().act(h);

  // Fatal on failure, because the checks below index the first entry.
  ASSERT_EQ(h.published.size(), 1u);
  EXPECT_EQ(h.console.PublishedMatch(), h.published[0]);
  EXPECT_NE(h.published[0], before);
  for (const MatchState& seen : seenWhileSetting) EXPECT_TRUE(seen == before || seen == h.published[0]);
  EXPECT_EQ(h.console.GetMatchSnapshot().revision, revision + 1);
}

ControlCommand Restart(Period period) {
  ControlCommand command = Command(kPeriod, kSet, period);
  command.restart = true;
  return command;
}

// RemoteGoalDeleted removes event 1, the goal recorded when the set-up typed 1 into Score 1.
// RemoteRestartsTime1 needs the restart flag, since setting the period that already runs is
// otherwise refused.
INSTANTIATE_TEST_SUITE_P(
    Actions, ConsoleAction,
    ::testing::Values(ActionCase{"DialogStartsTime2", [](ConsoleHarness& h) { h.view.Choose(2); }},
                      ActionCase{"DialogRestartsTime1", [](ConsoleHarness& h) { h.view.Choose(1); }},
                      ActionCase{"DialogEndsTime1", [](ConsoleHarness& h) { h.view.Choose(0); }},
                      ActionCase{"DialogScore", [](ConsoleHarness& h) { h.view.Type(kScore2Field, 1); }},
                      ActionCase{"DialogStartMinute", [](ConsoleHarness& h) { h.view.Type(kStartMinuteField, 1); }},
                      ActionCase{"DialogAdditional",
                                 [](ConsoleHarness& h) {
                                   h.view.Type(kAdditionalField, 2);
                                   h.view.ClickUpdateAdditional();
                                 }},
                      ActionCase{"RemoteStartsTime2", Remote(Command(kPeriod, kSet, 2))},
                      ActionCase{"RemoteRestartsTime1", Remote(Restart(1))},
                      ActionCase{"RemoteEndsTime1", Remote(Command(kPeriod, kSet, 0))},
                      ActionCase{"RemoteKickOffOverTheHour", Remote(Command(kStart, kAdd, 1))},
                      ActionCase{"RemoteKickOffBack", Remote(Command(kStart, kAdd, -600))},
                      ActionCase{"RemoteScore", Remote(Command(kScore1, kAdd, 1))},
                      ActionCase{"RemoteAdditional", Remote(Command(kAdditional, kSet, 3))},
                      ActionCase{"RemoteGoal", Remote(EventControl({.type = EventType::kGoal, .team = 2}))},
                      ActionCase{"RemoteCard", Remote(EventControl({.type = EventType::kRed, .team = 1}))},
                      ActionCase{"RemoteGoalDeleted", Remote(EventControl({.id = 1, .remove = true}))},
                      ActionCase{"RemoteTeams", Remote(TeamsControl({.name = "Northfield Rovers"}))}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmarch::test
