// The shoot-out by the teams' names: the face, the next-kick line and the refusals; the coin toss and
// corrected kicks in the dialog; what the control API may not do while "Penalties" runs.
#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>

#include "console_harness.h"
#include "control_apply.h"
#include "local_instant.h"
#include "scoped_format.h"

namespace velmarch::test {
namespace {

using enum KickResult;

constexpr const char* kFormat = "2x45+2x15+pen";
constexpr Period kPenalties = 5;

MatchTeams CupFinalists() {
  MatchTeams teams;
  teams.Team(1) = {.name = "Northfield Rovers", .shortName = "NFR"};
  teams.Team(2) = {.name = "Southgate Athletic"};
  return teams;
}

// A cup final opened with its teams and its shoot-out under way, nothing kicked yet.
struct ShootoutHarness {
  ScopedFormat format{kFormat};
  ConsoleHarness h;

  explicit ShootoutHarness(const MatchTeams& teams = CupFinalists()) {
    h.console.SetTeams(teams);
    h.Open();
    h.view.Choose(kPenalties);
  }
  // Records kicks through the control API, each one accepted.
  void Record(std::initializer_list<velmarch::Kick> kicks) {
    for (const velmarch::Kick& kick : kicks) {
      EXPECT_EQ(Apply(h, KickCommand(kick.team, kick.result)).error, "");
    }
  }
  std::wstring Face() {
    h.view.Tick();
    return h.view.clockText;
  }
};

TEST(ConsoleShootoutNames, TheLineTheFaceAndTheRefusalsNameTheTeams) {
  ShootoutHarness s;
  EXPECT_EQ(s.h.view.statusLine, "First kick: either team");

  ASSERT_EQ(Apply(s.h, TossCommand(2)).verdict, ControlVerdict::kApplied);
  EXPECT_EQ(s.h.view.statusLine, "Next kick: Southgate Athletic");
  EXPECT_EQ(s.h.Last().shootout.tossed, 2);

  s.Record({{2, kMissed}, {1, kScored}, {2, kMissed}, {1, kScored}, {2, kMissed}, {1, kScored}});
  EXPECT_EQ(s.Face(), L"Pens 3-0 NFR");
  EXPECT_EQ(s.h.view.statusLine, "Full time");
  EXPECT_FALSE(s.h.view.kicksEnabled);
  EXPECT_EQ(Apply(s.h, KickCommand(2, kScored)).error,
            "The shoot-out is decided: Northfield Rovers has won; undo the last kick to change it.");
}

TEST(ConsoleShootoutNames, WithoutTeamsTheyStayNumbered) {
  ShootoutHarness s(MatchTeams{});
  s.Record({{1, kScored}});
  EXPECT_EQ(s.h.view.statusLine, "Next kick: Team 2");
  s.Record({{2, kMissed}, {1, kScored}, {2, kMissed}, {1, kScored}, {2, kMissed}});
  EXPECT_EQ(s.Face(), L"Pens 3-0 Team 1");
}

TEST(ConsoleShootoutNames, ARenameShowsInTheNextKickLineAtOnce) {
  ShootoutHarness s;
  s.Record({{1, kScored}});
  ASSERT_EQ(Apply(s.h, TeamsControl({}, {.name = "Southgate Town"})).verdict, ControlVerdict::kApplied);
  EXPECT_EQ(s.h.view.statusLine, "Next kick: Southgate Town");
}

TEST(ConsoleShootoutNames, ACorrectionDecidesTheShootoutAndAnotherReopensIt) {
  ShootoutHarness s;
  // 4-3 after four kicks each: Southgate could still level with its fifth.
  s.Record({{1, kScored}, {2, kScored}, {1, kScored}, {2, kScored}, {1, kScored}, {2, kScored}, {1, kScored},
          {2, kMissed}});
  ASSERT_TRUE(s.h.view.kicksEnabled);
  s.h.published.clear();

  // Southgate's third was saved after all: 4-2, decided.
  ASSERT_EQ(Apply(s.h, CorrectKickCommand(2, 3, kMissed)).verdict, ControlVerdict::kApplied);
  EXPECT_EQ(s.h.published.size(), 1u);
  EXPECT_TRUE(StandingOf(s.h.Last().shootout).decided);
  EXPECT_FALSE(s.h.view.kicksEnabled);
  EXPECT_TRUE(s.h.view.undoEnabled);
  EXPECT_EQ(s.Face(), L"Pens 4-2 NFR");

  // And Northfield's first was not a goal: 3-2, open again, Northfield to open round five.
  ASSERT_EQ(Apply(s.h, CorrectKickCommand(1, 1, kMissed)).verdict, ControlVerdict::kApplied);
  EXPECT_TRUE(s.h.view.kicksEnabled);
  EXPECT_EQ(s.h.view.statusLine, "Next kick: Northfield Rovers");
  EXPECT_EQ(s.Face(), L"Pens 3-2");
}

// What the control API may not do while the shoot-out runs: each refusal names it and changes nothing.
struct PenaltiesRefusalCase {
  const char* name;
  ControlCommand command;
  std::string error;
};

void PrintTo(const PenaltiesRefusalCase& c, std::ostream* out) { *out << c.name; }

class ConsolePenaltiesRefusals : public ::testing::TestWithParam<PenaltiesRefusalCase> {};

TEST_P(ConsolePenaltiesRefusals, NameTheShootoutAndChangeNothing) {
  ShootoutHarness s;
  s.Record({{1, kScored}});
  const MatchState before = s.h.console.PublishedMatch();
  s.h.published.clear();

  const ControlOutcome outcome = Apply(s.h, GetParam().command);

  EXPECT_EQ(outcome.verdict, ControlVerdict::kConflict);
  EXPECT_EQ(outcome.error, GetParam().error);
  EXPECT_TRUE(s.h.published.empty());
  EXPECT_EQ(s.h.console.PublishedMatch(), before);
  EXPECT_EQ(s.h.view.FieldValue(kScore2Field), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ConsolePenaltiesRefusals,
    ::testing::Values(
        PenaltiesRefusalCase{"AGoal", EventControl({.type = EventType::kGoal, .team = 2}),
                             "The shoot-out is running: record its kicks as kicks; no goal was recorded."},
        PenaltiesRefusalCase{"AMoveOfTheKickOff", Command(ControlTarget::kStart, ControlOperation::kAdd, -10),
                             "The shoot-out is running; it has no clock and no kick-off to move."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConsolePenaltiesRefusals, ACardIsStillRecorded) {
  ShootoutHarness s;
  const ControlOutcome outcome = Apply(s.h, EventControl({.type = EventType::kYellow, .team = 2}));
  EXPECT_EQ(outcome.verdict, ControlVerdict::kApplied);
  EXPECT_EQ(EventsOf(s.h.Last()).events.size(), 1u);
}

// The additional minutes through a match: graphics show them only in the period they were announced
// in, while the report keeps the last announced.
TEST(ConsoleAdditionalShown, FollowsThePeriodTheMinutesWereAnnouncedIn) {
  ConsoleHarness h;
  h.Open();
  h.clock.Set(OnMatchDay(15, 0, 0));
  h.view.Choose(1);
  h.view.Type(kAdditionalField, 2);
  h.view.ClickUpdateAdditional();
  EXPECT_EQ(AdditionalShown(h.Last()), 2);

  h.view.Choose(0);
  EXPECT_EQ(AdditionalShown(h.Last()), 0);
  EXPECT_EQ(h.console.GetState(), "0 0 0 0 2");

  h.view.Choose(2);
  EXPECT_EQ(AdditionalShown(h.Last()), 0);
  EXPECT_TRUE(h.console.GetState().ends_with(" 2"));

  ASSERT_EQ(Apply(h, ControlTarget::kAdditional, ControlOperation::kSet, 4).verdict, ControlVerdict::kApplied);
  EXPECT_EQ(AdditionalShown(h.Last()), 4);

  // Time 2 started again from 00:00: the announcement was the earlier run's.
  ASSERT_EQ(Apply(h, Command(ControlTarget::kPeriod, ControlOperation::kSet, 2)).verdict, ControlVerdict::kConflict);
  ControlCommand restart = Command(ControlTarget::kPeriod, ControlOperation::kSet, 2);
  restart.restart = true;
  ASSERT_EQ(Apply(h, restart).verdict, ControlVerdict::kApplied);
  EXPECT_EQ(AdditionalShown(h.Last()), 0);
  EXPECT_EQ(h.Last().additionalMinutes, 4);
}

// A restored match shows the minutes again only where they were announced in the period it restores.
TEST(ConsoleAdditionalShown, ARestoredMatchKeepsThePeriodOfTheMinutes) {
  for (const Period announcedIn : {0, 2}) {
    ConsoleHarness h;
    h.console.RestoreMatch({.period = 2, .start = OnMatchDay(15, 0, 0), .additionalMinutes = 3,
                            .additionalPeriod = announcedIn});
    h.Open();
    EXPECT_EQ(AdditionalShown(h.console.PublishedMatch()), announcedIn == 2 ? 3 : 0) << announcedIn;
  }
}

}  // namespace
}  // namespace velmarch::test
