#include "shootout.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

namespace velmarch {
namespace {

// A shoot-out written kick by kick in the order recorded: "1S" team 1 scored, "2M" team 2 missed.
Shootout Kicks(std::string_view text) {
  Shootout shootout{.begun = true};
  for (std::size_t at = 0; at + 1 < text.size(); at += 3) {
    const KickResult result = text[at + 1] == 'S' ? KickResult::kScored : KickResult::kMissed;
    EXPECT_FALSE(RecordKick(shootout, text[at] - '0', result)) << "refused kick at " << at << " of " << text;
  }
  return shootout;
}

struct StandingCase {
  const char* what;
  const char* kicks;
  ShootoutStanding standing;
};

// Names each row by what it shows in test output.
void PrintTo(const StandingCase& c, std::ostream* out) { *out << c.what; }

class Standing : public ::testing::TestWithParam<StandingCase> {};

TEST_P(Standing, FollowsTheLawsOfTheGame) {
  const StandingCase& c = GetParam();
  EXPECT_EQ(StandingOf(Kicks(c.kicks)), c.standing) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Shootouts, Standing,
    ::testing::Values(
        StandingCase{"none taken: team 1 first", "", {0, 0, 0, 0, 1, false, 0}},
        StandingCase{"team 2 kicked first and opens every round", "2S 1S 2M", {1, 2, 1, 1, 1, false, 0}},
        StandingCase{"after 2S 1S team 2 is next", "2S 1S", {1, 1, 1, 1, 2, false, 0}},
        StandingCase{"3-0 after three each: decided", "1S 2M 1S 2M 1S 2M", {3, 3, 3, 0, 1, true, 1}},
        StandingCase{"3-0 after three and two: team 2 could still level", "1S 2M 1S 2M 1S", {3, 2, 3, 0, 2, false, 0}},
        StandingCase{"0-3 the other way", "1M 2S 1M 2S 1M 2S", {3, 3, 0, 3, 1, true, 2}},
        StandingCase{"4-2 after four each: decided", "1S 2S 1S 2M 1S 2S 1S 2M", {4, 4, 4, 2, 1, true, 1}},
        StandingCase{"3-2 after four each: still open", "1S 2S 1S 2M 1M 2S 1S 2M", {4, 4, 3, 2, 1, false, 0}},
        StandingCase{"team 1 misses its fifth, team 2 wins without taking it",
                     "1S 2S 1S 2S 1S 2S 1M 2S 1M", {5, 4, 3, 4, 2, true, 2}},
        StandingCase{"5-4 after five each", "1S 2S 1S 2S 1S 2S 1S 2S 1S 2M", {5, 5, 5, 4, 1, true, 1}},
        StandingCase{"level after five: sudden death", "1S 2S 1S 2S 1S 2S 1S 2S 1S 2S", {5, 5, 5, 5, 1, false, 0}},
        StandingCase{"sudden death: first kick scored is not yet a win",
                     "1S 2S 1S 2S 1S 2S 1S 2S 1S 2S 1S", {6, 5, 6, 5, 2, false, 0}},
        StandingCase{"sudden death: scored and missed in one round",
                     "1S 2S 1S 2S 1S 2S 1S 2S 1S 2S 1S 2M", {6, 6, 6, 5, 1, true, 1}},
        StandingCase{"sudden death: both miss, on to the next round",
                     "1S 2S 1S 2S 1S 2S 1S 2S 1S 2S 1M 2M", {6, 6, 5, 5, 1, false, 0}},
        StandingCase{"sudden death: a miss then the other scores",
                     "1S 2S 1S 2S 1S 2S 1S 2S 1S 2S 1M 2M 1M 2S", {7, 7, 5, 6, 1, true, 2}}));

TEST(ShootoutRecord, ADecidedShootoutRefusesKicksUntilUndoReopensIt) {
  Shootout shootout = Kicks("1S 2M 1S 2M 1S 2M");
  ASSERT_TRUE(StandingOf(shootout).decided);
  EXPECT_EQ(RecordKick(shootout, 2, KickResult::kScored),
            "The shoot-out is decided: Team 1 has won; undo the last kick to change it.");
  EXPECT_EQ(shootout.kicks.size(), 6u);

  ASSERT_TRUE(UndoLastKick(shootout));
  EXPECT_EQ(StandingOf(shootout), (ShootoutStanding{3, 2, 3, 0, 2, false, 0}));
  EXPECT_FALSE(RecordKick(shootout, 2, KickResult::kScored));
  EXPECT_EQ(StandingOf(shootout), (ShootoutStanding{3, 3, 3, 1, 1, false, 0}));
}

TEST(ShootoutRecord, UndoTakesBackTheLastKickWhateverTheTeamAndNothingWhenEmpty) {
  Shootout shootout = Kicks("1S 2M");
  ASSERT_TRUE(UndoLastKick(shootout));
  EXPECT_EQ(shootout.kicks, (std::vector<Kick>{{1, KickResult::kScored}}));
  ASSERT_TRUE(UndoLastKick(shootout));
  EXPECT_FALSE(UndoLastKick(shootout));
  EXPECT_TRUE(shootout.begun);
}

TEST(ShootoutRecord, RefusesAThirdTeamAndKicksBeyondTheBound) {
  Shootout shootout{.begun = true};
  EXPECT_EQ(RecordKick(shootout, 3, KickResult::kScored), "The team must be 1 or 2.");
  EXPECT_EQ(RecordKick(shootout, 0, KickResult::kScored), "The team must be 1 or 2.");
  // Both miss round after round: never decided, so only the bound ends it.
  for (std::size_t round = 0; round < Shootout::kMostKicksPerTeam; ++round) {
    ASSERT_FALSE(RecordKick(shootout, 1, KickResult::kMissed));
    ASSERT_FALSE(RecordKick(shootout, 2, KickResult::kMissed));
  }
  EXPECT_EQ(RecordKick(shootout, 1, KickResult::kScored), "Team 1 has taken 50 kicks, the most one shoot-out keeps.");
  EXPECT_FALSE(StandingOf(shootout).decided);
}

TEST(ShootoutFace, ShowsTheScoreAndOnceDecidedTheWinner) {
  EXPECT_EQ(ShootoutFace(Kicks("")), L"Pens 0-0");
  EXPECT_EQ(ShootoutFace(Kicks("1S 2S 1M")), L"Pens 1-1");
  EXPECT_EQ(ShootoutFace(Kicks("1S 2S 1S 2S 1S 2S 1S 2M 1M 2S")), L"Pens 4-4");
  EXPECT_EQ(ShootoutFace(Kicks("1S 2S 1S 2S 1S 2S 1S 2M 1S")), L"Pens 5-3 Team 1");
}

TEST(KickNames, ReadBackWhatTheyWrite) {
  for (const KickResult result : {KickResult::kScored, KickResult::kMissed}) {
    EXPECT_EQ(KickResultNamed(KickResultName(result)), result);
  }
  EXPECT_FALSE(KickResultNamed("Scored"));
  EXPECT_FALSE(KickResultNamed(""));
}

}  // namespace
}  // namespace velmarch
