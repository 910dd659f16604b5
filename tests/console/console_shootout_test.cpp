// The shoot-out's record in the operator logic: when a period start begins, clears or keeps it,
// the remote kicks and their refusals, a restored shoot-out, and a format without one.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "console_harness.h"
#include "control_apply.h"
#include "local_instant.h"
#include "scoped_format.h"

namespace velmarch::test {
namespace {

using enum ControlTarget;
using enum ControlOperation;
using enum KickResult;

// Two halves of 40, extra time of 10 and the shoot-out, period 5.
constexpr const char* kFormat = "2x40+2x10+pen";
constexpr Period kPenalties = 5;

// Kicks that decide for Team 1 at the sixth: 3-0 with Team 2 two kicks short of a draw.
const std::vector<Kick> kDecidingKicks{{1, kScored}, {2, kMissed}, {1, kScored},
                                       {2, kMissed}, {1, kScored}, {2, kMissed}};

// Starts the shoot-out from the dialog and records the first count of kicks through the buttons.
void StartShootoutWithKicks(ConsoleHarness& h, std::size_t count) {
  h.view.Choose(kPenalties);
  for (std::size_t i = 0; i < count; ++i) {
    const Kick& kick = kDecidingKicks.at(i);
    h.view.ClickShootout(kick.team == 1 ? (kick.result == kScored ? "IDC_KICK1_SCORED" : "IDC_KICK1_MISSED")
                                        : (kick.result == kScored ? "IDC_KICK2_SCORED" : "IDC_KICK2_MISSED"));
  }
}

// What the operator chooses once the shoot-out has two kicks, his answer, and the record then.
struct PeriodRuleCase {
  const char* name;
  Period chosen;
  bool answer;
  Period period;
  Shootout shootout;
};

void PrintTo(const PeriodRuleCase& c, std::ostream* out) { *out << c.name; }

class ConsoleShootoutPeriods : public ::testing::TestWithParam<PeriodRuleCase> {};

TEST_P(ConsoleShootoutPeriods, AStartBeginsOrClearsTheShootoutAndAnEndKeepsIt) {
  const PeriodRuleCase& c = GetParam();
  ScopedFormat format(kFormat);
  ConsoleHarness h;
  h.Open();
  StartShootoutWithKicks(h, 2);
  h.published.clear();
  h.view.answer = c.answer;

  h.view.Choose(c.chosen);

  // The period and the shoot-out go out together, in one publication.
  EXPECT_EQ(h.published.size(), c.answer ? 1u : 0u);
  EXPECT_EQ(h.console.PublishedMatch().period, c.period);
  EXPECT_EQ(h.console.PublishedMatch().shootout, c.shootout);
  EXPECT_EQ(h.view.kicksEnabled, c.period == kPenalties);
}

const Shootout kTwoKicks{.begun = true, .kicks = {{1, kScored}, {2, kMissed}}};

INSTANTIATE_TEST_SUITE_P(
    Choices, ConsoleShootoutPeriods,
    ::testing::Values(PeriodRuleCase{"NoTimeKeepsTheResult", 0, true, 0, kTwoKicks},
                      PeriodRuleCase{"RestartBeginsAfresh", kPenalties, true, kPenalties, {.begun = true}},
                      PeriodRuleCase{"AClockPeriodClearsIt", 4, true, 4, {}},
                      PeriodRuleCase{"NoKeepsItRunning", 3, false, kPenalties, kTwoKicks}),
    [](const auto& info) { return std::string(info.param.name); });

// A remote kick or undo at a point of the match, and its outcome.
struct RemoteCase {
  const char* name;
  Period running;  // kPenalties with the first kicks of kDecidingKicks, or a period with a clock
  std::size_t kicks;
  ControlCommand command;
  ControlVerdict verdict;
  std::string error;
};

void PrintTo(const RemoteCase& c, std::ostream* out) { *out << c.name; }

class ConsoleShootoutRemote : public ::testing::TestWithParam<RemoteCase> {};

// A refused command changes nothing; an accepted one is one publication and shows in the dialog.
TEST_P(ConsoleShootoutRemote, KicksAreTakenOnlyWhileTheShootoutRunsUndecided) {
  const RemoteCase& c = GetParam();
  ScopedFormat format(kFormat);
  ConsoleHarness h;
  h.Open();
  if (c.running == kPenalties) {
    StartShootoutWithKicks(h, c.kicks);
  } else {
    h.view.Choose(c.running);
  }
  const MatchState before = h.console.PublishedMatch();
  h.published.clear();

  const ControlOutcome outcome = Apply(h, c.command);

  EXPECT_EQ(outcome.verdict, c.verdict);
  EXPECT_EQ(outcome.error, c.error);
  if (c.verdict != ControlVerdict::kApplied) {
    EXPECT_TRUE(h.published.empty());
    EXPECT_EQ(h.console.PublishedMatch(), before);
    return;
  }
  ASSERT_EQ(h.published.size(), 1u);
  h.view.Tick();
  EXPECT_EQ(h.view.clockText, ShootoutFace(h.Last().shootout));
  EXPECT_EQ(h.view.undoEnabled, !h.Last().shootout.kicks.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ConsoleShootoutRemote,
    ::testing::Values(
        RemoteCase{"KickInTime1", 1, 0, KickCommand(1, kScored), ControlVerdict::kConflict, "No shoot-out is running."},
        RemoteCase{"UndoInExtra2", 4, 0, UndoKickCommand(), ControlVerdict::kConflict, "No shoot-out is running."},
        RemoteCase{"UndoOfNoKick", kPenalties, 0, UndoKickCommand(), ControlVerdict::kConflict, "There is no kick to undo."},
        RemoteCase{"KickAfterTheDecision", kPenalties, 6, KickCommand(2, kScored), ControlVerdict::kConflict,
                   "The shoot-out is decided: Team 1 has won; undo the last kick to change it."},
        RemoteCase{"FirstKick", kPenalties, 0, KickCommand(2, kMissed), ControlVerdict::kApplied, ""},
        RemoteCase{"UndoAfterTheDecision", kPenalties, 6, UndoKickCommand(), ControlVerdict::kApplied, ""},
        RemoteCase{"TossBeforeAnyKick", kPenalties, 0, TossCommand(2), ControlVerdict::kApplied, ""},
        RemoteCase{"TossAfterAKick", kPenalties, 1, TossCommand(2), ControlVerdict::kConflict,
                   "A kick has been taken; who kicks first can no longer change."},
        RemoteCase{"TossInExtra2", 4, 0, TossCommand(1), ControlVerdict::kConflict, "No shoot-out is running."},
        RemoteCase{"CorrectionThatReopens", kPenalties, 6, CorrectKickCommand(2, 1, kScored),
                   ControlVerdict::kApplied, ""},
        RemoteCase{"CorrectionOfAKickNotTaken", kPenalties, 2, CorrectKickCommand(2, 2, kScored),
                   ControlVerdict::kConflict, "Team 2 has taken 1 kick; there is no kick 2 to correct."},
        RemoteCase{"CorrectionInTime1", 1, 0, CorrectKickCommand(1, 1, kMissed), ControlVerdict::kConflict,
                   "No shoot-out is running."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConsoleShootout, AnEndedShootoutTakesNoRemoteKick) {
  ScopedFormat format(kFormat);
  ConsoleHarness h;
  h.Open();
  StartShootoutWithKicks(h, 1);
  h.view.Choose(0);

  EXPECT_EQ(Apply(h, KickCommand(2, kScored)).error, "No shoot-out is running.");
  EXPECT_EQ(Apply(h, UndoKickCommand()).error, "No shoot-out is running.");
  EXPECT_EQ(h.console.PublishedMatch().shootout.kicks.size(), 1u);
}

// A restored match under a format, and what the dialog opens with.
struct RestoreCase {
  const char* name;
  const char* format;
  MatchState match;
  Shootout restored;
  bool kicks;
  std::string statusLine;
  std::wstring face;
};

void PrintTo(const RestoreCase& c, std::ostream* out) { *out << c.name; }

class ConsoleShootoutRestore : public ::testing::TestWithParam<RestoreCase> {};

TEST_P(ConsoleShootoutRestore, KeepsOnlyAShootoutTheFormatAndTheConsoleCouldHaveLeft) {
  const RestoreCase& c = GetParam();
  ScopedFormat format(c.format);
  ConsoleHarness h;
  h.console.RestoreMatch(c.match);

  h.Open();

  EXPECT_EQ(h.console.PublishedMatch().shootout, c.restored);
  EXPECT_EQ(h.view.kicksEnabled, c.kicks);
  EXPECT_EQ(h.view.statusLine, c.statusLine);
  EXPECT_TRUE(h.published.empty());
  h.view.Tick();
  EXPECT_EQ(h.view.clockText, c.face);
}

const Shootout kOneKick{.begun = true, .kicks = {{1, kScored}}};
const Shootout kDecided{.begun = true, .kicks = kDecidingKicks};
// The deciding kicks, then one more, as a correction of an early kick can leave them.
Shootout WithKickAfterTheDecision() {
  Shootout shootout = kDecided;
  shootout.kicks.push_back({1, kScored});
  return shootout;
}

INSTANTIATE_TEST_SUITE_P(
    Matches, ConsoleShootoutRestore,
    ::testing::Values(
        RestoreCase{"Running", kFormat, {.period = kPenalties, .shootout = kOneKick}, kOneKick, true,
                    "Next kick: Team 2", L"Pens 1-0"},
        RestoreCase{"EndedKeepsItsResult", kFormat, {.shootout = kDecided}, kDecided, false, "", L"---"},
        RestoreCase{"KicksACorrectionLeftAfterTheDecisionAreKept", kFormat,
                    {.period = kPenalties, .shootout = WithKickAfterTheDecision()}, WithKickAfterTheDecision(), false,
                    "Full time", L"Pens 4-0 Team 1"},
        RestoreCase{"TheCoinTossIsKept", kFormat, {.period = kPenalties, .shootout = {.begun = true, .tossed = 2}},
                    {.begun = true, .tossed = 2}, true, "Next kick: Team 2", L"Pens 0-0"},
        RestoreCase{"AFormatWithoutAShootout", "2x45", {.shootout = kOneKick}, {}, false, "", L"---"},
        RestoreCase{"APeriodTheFormatLacks", kFormat, {.period = 9, .shootout = kOneKick}, {}, false, "", L"---"}),
    [](const auto& info) { return std::string(info.param.name); });

// Without a shoot-out in the format the controls stay hidden and disabled, whatever is chosen.
TEST(ConsoleShootout, AFormatWithoutOneKeepsTheControlsHidden) {
  ConsoleHarness h;
  h.Open();
  h.view.Choose(2);

  EXPECT_EQ(h.view.shootoutShown, std::optional(false));
  EXPECT_FALSE(h.view.kicksEnabled);
  EXPECT_FALSE(h.view.undoEnabled);
  EXPECT_EQ(h.view.statusLine, "");
  EXPECT_EQ(Apply(h, KickCommand(1, kScored)).error, "No shoot-out is running.");
  EXPECT_EQ(h.console.PublishedMatch().shootout, Shootout{});
}

}  // namespace
}  // namespace velmarch::test
