// The match clock through a daylight-saving change and through a setting of the wall clock: the
// face runs on with the time that passed, and a setting reaches every feed at once.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "console_harness.h"
#include "control_apply.h"
#include "match_feed.h"
#include "raw_http_client.h"

namespace velmarch::test {
namespace {

constexpr LocalTicks kTenth = 100 * kTicksPerMillisecond;

struct ChangeCase {
  const char* what;
  LocalTicks kickOffUtc;
  std::vector<int> startFields;
};

// Names each row by what it shows in test output.
void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.what; }

class ClockThroughChange : public ::testing::TestWithParam<ChangeCase> {};

// Regression: a minute after a kick-off at 01:59:01 on the spring change the face read 45:00 + 15:59.1,
// and after the autumn change it read -59:01.6 for an hour.
TEST_P(ClockThroughChange, FaceRunsOnTenthByTenth) {
  ZoneConsoleHarness h;
  h.clock.SetUtc(GetParam().kickOffUtc);
  h.Open();
  h.view.Choose(1);

  for (int tenth = 0; tenth <= 600; ++tenth) {
    h.view.Tick();
    const std::string expected = ClockText(1, 0, tenth * kTenth);
    ASSERT_EQ(h.view.clockText, expected) << "at " << tenth << " tenths";
    h.clock.Advance(kTenth);
  }
  h.clock.Advance(-kTenth);

  EXPECT_EQ(h.console.GetState(), "0 0 60 0 0");
  const std::string json = MatchJson(h.console.GetMatchSnapshot());
  EXPECT_NE(json.find(R"("clock":"01:00.0","broadcast":"2'")"), std::string::npos) << json;
  EXPECT_NE(json.find(R"("elapsedMs":60000,)"), std::string::npos) << json;
  // The fields keep the kick-off's wall-clock time.
  EXPECT_EQ(h.StartFields(), GetParam().startFields);
}

INSTANTIATE_TEST_SUITE_P(
    Berlin2026, ClockThroughChange,
    ::testing::Values(ChangeCase{"spring, kick-off 01:59:01.000 winter time", At(2026, 3, 29, 0, 59, 1), {1, 59, 1, 0}},
                      ChangeCase{"autumn, kick-off 02:59:01.700 summer time", At(2026, 10, 25, 0, 59, 1, 700),
                                 {2, 59, 1, 7}}));

TEST(ClockThroughChange, MatchJsonGivesEachInstantWithItsOffset) {
  ZoneConsoleHarness h;
  h.clock.SetUtc(At(2026, 10, 25, 0, 59, 1, 700));
  h.Open();
  h.view.Choose(1);
  h.clock.Advance(60 * kTicksPerSecond);

  const std::string json = MatchJson(h.console.GetMatchSnapshot());

  // now stays in the start's offset, so now - start is the time that passed.
  EXPECT_NE(json.find(R"("start":"2026-10-25T02:59:01.700","now":"2026-10-25T03:00:01.700")"), std::string::npos)
      << json;
  EXPECT_NE(json.find(R"("startWithOffset":"2026-10-25T02:59:01.700+02:00",)"
                      R"("nowWithOffset":"2026-10-25T03:00:01.700+02:00")"),
            std::string::npos)
      << json;
}

TEST(ClockThroughChange, KickOffCorrectedAfterTheChangeKeepsItsWallClockMeaning) {
  ZoneConsoleHarness h;
  h.clock.SetUtc(At(2026, 3, 29, 0, 59, 1));
  h.Open();
  h.view.Choose(1);
  h.clock.Advance(90 * kTicksPerSecond);  // 03:00:31 summer time

  // The kick-off really was at 01:59:31 winter time.
  h.view.Type(kStartSecondField, 31);
  h.view.Tick();

  EXPECT_EQ(h.view.clockText, "01:00.0");
  EXPECT_EQ(h.console.GetState(), "0 0 60 0 0");
}

TEST(ClockThroughChange, RestoredPeriodStartedBeforeTheChangeGoesOn) {
  ZoneConsoleHarness h;
  h.clock.SetUtc(At(2026, 3, 29, 1, 0, 1));  // 03:00:01 summer time
  h.console.RestoreMatch({.period = 1, .start = At(2026, 3, 29, 1, 59, 1)});
  h.Open();

  h.view.Tick();

  EXPECT_EQ(h.view.clockText, "01:00.0");
  EXPECT_EQ(h.StartFields(), (std::vector<int>{1, 59, 1, 0}));
}

// A kick-off moved by the control API across the autumn change, seen at 02:00:03 winter time.
struct MoveCase {
  const char* what;
  LocalTicks kickOffUtc;
  std::int64_t tenths;
  const char* face;
  const char* state;
  std::vector<int> startFields;
};

void PrintTo(const MoveCase& c, std::ostream* out) { *out << c.what; }

class KickOffMoveThroughChange : public ::testing::TestWithParam<MoveCase> {};

// Regression: 100 tenths moved a kick-off at 02:59:50 summer time by 3610 s, and -10 one at 02:00:00
// winter time by -3601 s: the move was made on the wall clock, not on the time that passes.
TEST_P(KickOffMoveThroughChange, MovesByTheTenthsOfRealTime) {
  const MoveCase& c = GetParam();
  ZoneConsoleHarness h;
  h.Open();
  h.clock.SetUtc(c.kickOffUtc);
  h.view.Choose(1);
  h.clock.SetUtc(At(2026, 10, 25, 1, 0, 3));

  ControlCommand move;
  move.target = ControlTarget::kStart;
  move.operation = ControlOperation::kAdd;
  move.value = c.tenths;
  ASSERT_EQ(Apply(h, move).verdict, ControlVerdict::kApplied);
  h.view.Tick();

  EXPECT_EQ(h.view.clockText, c.face);
  EXPECT_EQ(h.StartFields(), c.startFields);
  EXPECT_EQ(h.console.GetState(), c.state);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, KickOffMoveThroughChange,
    ::testing::Values(MoveCase{"IntoWinterTime", At(2026, 10, 25, 0, 59, 50), 100, "00:03.0", "0 0 3 0 0", {2, 0, 0, 0}},
                      MoveCase{"BackIntoSummerTime", At(2026, 10, 25, 1, 0, 0), -10, "00:04.0", "0 0 4 0 0", {2, 59, 59, 0}}),
    [](const auto& info) { return std::string(info.param.what); });

// Central European time's neighbour in 2026 (the instants are UTC): summer time at +1 on the same days.
LocalTicks LondonOffset2026(LocalTicks utc) { return BerlinOffset2026(utc) - kHour; }

// A journal kept the kick-off with its offset, restored later in the same zone or in another one.
struct RestoreCase {
  const char* what;
  ClockSource::OffsetRule zone;
  MatchState kept;
  bool offsetKnown;
  LocalTicks restoredAtUtc;
  const char* face;
  std::vector<int> startFields;
};

void PrintTo(const RestoreCase& c, std::ostream* out) { *out << c.what; }

class RestoreThroughChange : public ::testing::TestWithParam<RestoreCase> {};

// Regression: a kick-off at 02:30 summer time restored at 02:10 winter time showed -19:58.8, and one
// kept in Berlin and restored in London -39:58.9: the journal had the wall-clock time only.
TEST_P(RestoreThroughChange, TheKickOffIsTheSameInstant) {
  const RestoreCase& c = GetParam();
  BasicConsoleHarness<ZoneClock> h{c.zone};
  h.clock.SetUtc(c.restoredAtUtc);
  h.console.RestoreMatch(c.kept, c.offsetKnown);
  h.Open();

  h.view.Tick();

  EXPECT_EQ(h.view.clockText, c.face);
  EXPECT_EQ(h.StartFields(), c.startFields);
  // What is published next can be kept again: the start stays within the journal's calendar.
  EXPECT_GE(h.console.PublishedMatch().start, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Journals, RestoreThroughChange,
    ::testing::Values(
        RestoreCase{"AfterTheChange", BerlinOffset2026, {1, At(2026, 10, 25, 2, 30, 0), 0, 0, 0, 2 * kHour}, true,
                    At(2026, 10, 25, 1, 10, 1, 200), "40:01.2", {2, 30, 0, 0}},
        RestoreCase{"InAnotherZone", LondonOffset2026, {1, At(2026, 5, 16, 20, 0, 0), 0, 0, 0, 2 * kHour}, true,
                    At(2026, 5, 16, 18, 20, 1, 100), "20:01.1", {19, 0, 0, 0}},
        // The empty match's start, kept at UTC, lies before the calendar west of Greenwich.
        RestoreCase{"EmptyMatchWest", [](LocalTicks) { return -5 * kHour; }, {}, true, At(2026, 5, 16, 18, 0, 0),
                    "---", {0, 0, 0, 0}},
        // An older journal has no offset: its wall-clock time is read in the offset in force now.
        RestoreCase{"OlderJournal", BerlinOffset2026, {1, At(2026, 10, 25, 2, 30, 0)}, false,
                    At(2026, 10, 25, 1, 10, 1, 200), "-19:58.8", {2, 30, 0, 0}}),
    [](const auto& info) { return std::string(info.param.what); });

struct StepCase {
  const char* what;
  LocalTicks step;
  const char* face;
  bool published;
};

// Names each row by what it shows in test output.
void PrintTo(const StepCase& c, std::ostream* out) { *out << c.what; }

class ClockStep : public ::testing::TestWithParam<StepCase> {};

// A setting of the computer's clock is a real correction: the face moves by it, and the match is
// published again at the same tick so the feeds do not lag behind the dialog.
TEST_P(ClockStep, MovesTheFaceAndIsPublishedAtTheTick) {
  const StepCase& c = GetParam();
  ZoneConsoleHarness h;
  h.clock.SetUtc(At(2026, 5, 16, 13, 0, 0));
  h.Open();
  h.view.Choose(1);
  h.view.Tick();
  h.clock.Advance(60 * kTicksPerSecond);
  h.view.Tick();
  const std::size_t before = h.published.size();

  h.clock.Advance(2 * kTenth);
  h.clock.StepWallClock(c.step);
  h.view.Tick();

  EXPECT_EQ(h.view.clockText, c.face);
  EXPECT_EQ(h.published.size(), before + (c.published ? 1 : 0));
  if (c.published) {
    EXPECT_EQ(h.Last(), h.console.PublishedMatch());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ClockStep,
    ::testing::Values(StepCase{"no step", 0, "01:00.2", false},
                      StepCase{"a quarter second is jitter", kTicksPerSecond / 4, "01:00.4", false},
                      StepCase{"back a quarter second is jitter", -kTicksPerSecond / 4, "00:59.9", false},
                      StepCase{"forward 2 s", 2 * kTicksPerSecond, "01:02.2", true},
                      StepCase{"back 3 s", -3 * kTicksPerSecond, "00:57.2", true},
                      StepCase{"forward an hour", kHour, "45:00 + 16:00.2", true}));

// An action after a setting of the wall clock, before the next tick.
struct StepThenActionCase {
  const char* what;
  std::function<void(ZoneConsoleHarness&)> act;
};

void PrintTo(const StepThenActionCase& c, std::ostream* out) { *out << c.what; }

class ClockStepThenAction : public ::testing::TestWithParam<StepThenActionCase> {};

// A kick-off moved between a setting of the wall clock and the next tick went out twice: once for
// the move, and again, unchanged, as the tick's clock-step publication, which sent two identical
// states to /events ("02:07.2" twice). A publication after the setting already carries it.
TEST_P(ClockStepThenAction, IsPublishedOnceWithTheSetting) {
  ZoneConsoleHarness h;
  h.clock.SetUtc(At(2026, 5, 16, 13, 0, 0));
  h.Open();
  h.view.Choose(1);
  h.view.Tick();
  h.clock.Advance(127 * kTicksPerSecond);
  h.view.Tick();
  h.published.clear();

  h.clock.Advance(kTenth);
  h.clock.StepWallClock(2 * kTicksPerSecond);
  GetParam().act(h);
  h.view.Tick();
  h.clock.Advance(2 * kTenth);
  h.view.Tick();

  EXPECT_EQ(h.published.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, ClockStepThenAction,
    ::testing::Values(
        StepThenActionCase{"RemoteKickOffMove",
                           [](ZoneConsoleHarness& h) {
                             ASSERT_EQ(Apply(h, ControlTarget::kStart, ControlOperation::kAdd, 10).verdict,
                                       ControlVerdict::kApplied);
                           }},
        StepThenActionCase{"DeskKickOffMove", [](ZoneConsoleHarness& h) { h.view.Step(kStartSecondField, 1); }},
        StepThenActionCase{"RemoteScore",
                           [](ZoneConsoleHarness& h) {
                             ASSERT_EQ(Apply(h, ControlTarget::kScore1, ControlOperation::kAdd, 1).verdict,
                                       ControlVerdict::kApplied);
                           }}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(ClockStep, WithNoPeriodRunningPublishesNothing) {
  ZoneConsoleHarness h;
  h.Open();
  h.view.Tick();

  h.clock.StepWallClock(kHour);
  h.view.Tick();

  EXPECT_TRUE(h.published.empty());
  EXPECT_EQ(h.view.clockText, "---");
}

TEST(ClockStep, ReachesTheEventStreamAtTheTick) {
  ZoneConsoleHarness h;
  h.clock.SetUtc(At(2026, 5, 16, 13, 0, 0));
  h.Open();
  h.view.Choose(1);
  h.view.Tick();
  RawHttpClient stream(h.console.ServerPort());
  ASSERT_TRUE(stream.Send("GET /events HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
  ASSERT_TRUE(stream.ReadResponse(true));
  ASSERT_TRUE(stream.ReadStreamMessage());

  h.clock.StepWallClock(2 * kTicksPerSecond);
  h.view.Tick();

  const MatchSnapshot snapshot = h.console.GetMatchSnapshot();
  const std::string json = MatchStreamJson(snapshot);
  EXPECT_NE(json.find(R"("clock":"00:02.0")"), std::string::npos) << json;
  EXPECT_TRUE(stream.StreamBrings("event: match\nid: " + std::to_string(snapshot.revision) + "\ndata: " + json + "\n\n"));
}

}  // namespace
}  // namespace velmarch::test
