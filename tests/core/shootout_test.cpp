/*
 * Checks the rules of a penalty shoot-out: recording, undoing and correcting kicks, who kicks
 * first, when a winner is certain, and the texts that tell the score and the next team. Most tests
 * turn a short kick list into a Shootout through Kicks, which records each kick with RecordKick,
 * and then compare what StandingOf or a text function derives from it. The tables of cases run
 * through parameterized tests, one row per test.
 */
#include "shootout.h"

#include "refusal_text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

namespace velmarch {
namespace {

// A shoot-out written kick by kick in the order recorded: "1S" team 1 scored, "2M" team 2 missed.
Shootout Kicks(std::string_view text) {
  // Each kick takes three characters with its space, so "1S 2M" is read at 0 and 3. The loop bound
  // lets the last kick go without a trailing space and reads nothing from an empty text.
  Shootout shootout{.begun = true};
  for (std::size_t at = 0; at + 1 < text.size(); at += 3) {
    const KickResult result = text[at + 1] == 'S' ? KickResult::kScored : KickResult::kMissed;
    // A kick after the decision is refused and fails the calling test, so a list may end with the
    // deciding kick but not run past it. EXPECT is needed here because ASSERT cannot be used in a
    // function that returns a value.
    EXPECT_TRUE(RecordKick(shootout, text[at] - '0', result)) << "refused kick at " << at << " of " << text;
  }
  return shootout;
}

struct StandingCase {
  const char* what;
  const char* kicks;
  // In the rows below the values are the kicks taken by team 1 and team 2, the goals of team 1 and
  // team 2, the team to kick next, whether it is decided, and the winner, 0 while there is none.
  ShootoutStanding standing;
};

// Names each row by what it shows in test output.
void PrintTo(const StandingCase& c, std::ostream* out) { *out << c.what; }

class Standing : public ::testing::TestWithParam<StandingCase> {};

TEST_P(Standing, FollowsTheLawsOfTheGame) {
  const StandingCase& c = GetParam();
  EXPECT_EQ(StandingOf(Kicks(c.kicks)), c.standing) << c.what;
}

// Within the first five kicks a team has won once its lead exceeds the kicks the other has left.
// At 3-0 after three each, team 2 has two left and is beaten; after only two kicks it has three
// left and could still level. At 4-2 after four each, one kick cannot make up two goals. From 5-5
// on, a lead counts only when both teams have kicked in the round: 6-5 after six and five stays
// open, 6-5 after six each is decided.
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
  EXPECT_EQ(SentenceOf(RecordKick(shootout, 2, KickResult::kScored)),
            "The shoot-out is decided: Team 1 has won; undo the last kick to change it.");
  // The refused kick must leave the record as it was, still with six kicks.
  EXPECT_EQ(shootout.kicks.size(), 6u);

  ASSERT_TRUE(UndoLastKick(shootout));
  // Without its third miss, team 2 trails by three with three kicks left, so it is open again and
  // team 2 is next.
  EXPECT_EQ(StandingOf(shootout), (ShootoutStanding{3, 2, 3, 0, 2, false, 0}));
  EXPECT_TRUE(RecordKick(shootout, 2, KickResult::kScored));
  // At 3-1 after three each, team 2 trails by two with two kicks left, so this goal keeps the
  // shoot-out open where the miss had ended it.
  EXPECT_EQ(StandingOf(shootout), (ShootoutStanding{3, 3, 3, 1, 1, false, 0}));
}

TEST(ShootoutRecord, UndoTakesBackTheLastKickWhateverTheTeamAndNothingWhenEmpty) {
  Shootout shootout = Kicks("1S 2M");
  ASSERT_TRUE(UndoLastKick(shootout));
  EXPECT_EQ(shootout.kicks, (std::vector<Kick>{{1, KickResult::kScored}}));
  ASSERT_TRUE(UndoLastKick(shootout));
  EXPECT_FALSE(UndoLastKick(shootout));
  // Undoing every kick empties the list but does not take back the start of the shoot-out.
  EXPECT_TRUE(shootout.begun);
}

TEST(ShootoutRecord, RefusesAThirdTeamAndKicksBeyondTheBound) {
  Shootout shootout{.begun = true};
  EXPECT_EQ(SentenceOf(RecordKick(shootout, 3, KickResult::kScored)), "The team must be 1 or 2.");
  EXPECT_EQ(SentenceOf(RecordKick(shootout, 0, KickResult::kScored)), "The team must be 1 or 2.");
  // Both miss round after round: never decided, so only the bound ends it.
  for (std::size_t round = 0; round < Shootout::kMostKicksPerTeam; ++round) {
    ASSERT_TRUE(RecordKick(shootout, 1, KickResult::kMissed));
    ASSERT_TRUE(RecordKick(shootout, 2, KickResult::kMissed));
  }
  // Every round so far was level at 0-0, so this refusal comes from the bound of 50 kicks per team
  // and not from a decision.
  EXPECT_EQ(SentenceOf(RecordKick(shootout, 1, KickResult::kScored)), "Team 1 has taken 50 kicks, the most one shoot-out keeps.");
  EXPECT_FALSE(StandingOf(shootout).decided);
}

TEST(ShootoutFace, ShowsTheScoreAndOnceDecidedTheWinner) {
  EXPECT_EQ(ShootoutFace(Kicks("")), L"Pens 0-0");
  EXPECT_EQ(ShootoutFace(Kicks("1S 2S 1M")), L"Pens 1-1");
  // Team 1 led 4-3 after four each; its miss and the goal of team 2 make it 4-4, so no winner
  // follows the score.
  EXPECT_EQ(ShootoutFace(Kicks("1S 2S 1S 2S 1S 2S 1S 2M 1M 2S")), L"Pens 4-4");
  // Here team 1 scores its fifth instead: at 5-3 team 2 has one kick left, and the winner is
  // added.
  EXPECT_EQ(ShootoutFace(Kicks("1S 2S 1S 2S 1S 2S 1S 2M 1S")), L"Pens 5-3 Team 1");
}

// Home set up with a name and a short name; away with a name of letters beyond ASCII and beyond
// the Basic Multilingual Plane.
MatchTeams NamedTeams() {
  MatchTeams teams;
  teams.Team(1) = {.name = "Northfield Rovers", .shortName = "NFR"};
  // The team has no short name, so the face has to fall back on this one. The escaped bytes are
  // the UTF-8 form of U+1F981, which the wide texts below expect as one character.
  teams.Team(2) = {.name = "Ålborg \xF0\x9F\xA6\x81"};
  return teams;
}

// What the face, the next-kick line and a refusal call each team, with teams set up or not.
struct NamingCase {
  const char* what;
  MatchTeams teams;
  const char* kicks;
  std::wstring face;
  std::wstring line;
  // Empty where the kick that the test tries for team 2 is accepted.
  std::string refusal;
};

void PrintTo(const NamingCase& c, std::ostream* out) { *out << c.what; }

class ShootoutNaming : public ::testing::TestWithParam<NamingCase> {};

TEST_P(ShootoutNaming, CallsTheTeamsByTheirNames) {
  const NamingCase& c = GetParam();
  Shootout shootout = Kicks(c.kicks);
  EXPECT_EQ(ShootoutFace(shootout, c.teams), c.face);
  EXPECT_EQ(NextKickLine(shootout, c.teams), c.line);
  // This has to come last: in the undecided case the kick is accepted and changes the shoot-out
  // that the two texts above are read from.
  EXPECT_EQ(SentenceOf(RecordKick(shootout, 2, KickResult::kScored, c.teams)), c.refusal);
}

// Home wins 5-3 after four kicks of Team 2; the next kick is Team 2's, were it undecided.
constexpr const char* kHomeWins = "1S 2S 1S 2S 1S 2S 1S 2M 1S";

// The short name appears on the face only; the next-kick line and the refusal use the full name.
// The line still names a next team after the decision: after five kicks of team 1 and four of team
// 2 it is team 2, after three each it is team 1 again.
INSTANTIATE_TEST_SUITE_P(
    Teams, ShootoutNaming,
    ::testing::Values(
        NamingCase{"without teams", {}, kHomeWins, L"Pens 5-3 Team 1", L"Next kick: Team 2",
                   "The shoot-out is decided: Team 1 has won; undo the last kick to change it."},
        NamingCase{"the short name on the face, the name in the line", NamedTeams(), kHomeWins, L"Pens 5-3 NFR",
                   L"Next kick: \u00C5lborg \U0001F981",
                   "The shoot-out is decided: Northfield Rovers has won; undo the last kick to change it."},
        NamingCase{"undecided: the next team by name", NamedTeams(), "1S", L"Pens 1-0",
                   L"Next kick: \u00C5lborg \U0001F981", ""},
        NamingCase{"away wins: its name where it has no short name", NamedTeams(),
                   "1M 2S 1M 2S 1M 2S", L"Pens 0-3 \u00C5lborg \U0001F981", L"Next kick: Northfield Rovers",
                   "The shoot-out is decided: \xC3\x85lborg \xF0\x9F\xA6\x81 has won; undo the last kick to change it."}));

TEST(ShootoutToss, FirstKickEitherTeamUntilTheTossOrAKickSaysWho) {
  Shootout shootout{.begun = true};
  // 0 means that nobody is settled yet. StandingOf cannot show this, since it gives team 1 as next
  // before the first kick, as the first standing case expects.
  EXPECT_EQ(FirstKicker(shootout), 0);
  EXPECT_EQ(NextKickLine(shootout), L"First kick: either team");

  ASSERT_TRUE(SetFirstKicker(shootout, 2));
  EXPECT_EQ(NextKickLine(shootout), L"Next kick: Team 2");
  // Until a kick is taken, a later toss replaces an earlier one.
  ASSERT_TRUE(SetFirstKicker(shootout, 1));
  EXPECT_EQ(StandingOf(shootout).next, 1);
  EXPECT_EQ(SentenceOf(SetFirstKicker(shootout, 3)), "The team must be 1 or 2.");

  ASSERT_TRUE(RecordKick(shootout, 1, KickResult::kScored));
  EXPECT_EQ(SentenceOf(SetFirstKicker(shootout, 2)), "A kick has been taken; who kicks first can no longer change.");
  EXPECT_EQ(FirstKicker(shootout), 1);
}

TEST(ShootoutToss, WithoutATossTheFirstKickSaysWhoAndItsUndoForgetsIt) {
  Shootout shootout = Kicks("2S 1S");
  EXPECT_EQ(FirstKicker(shootout), 2);
  // After one kick each the round is complete, and the team that opened the first round opens the
  // next.
  EXPECT_EQ(StandingOf(shootout).next, 2);
  ASSERT_TRUE(UndoLastKick(shootout));
  ASSERT_TRUE(UndoLastKick(shootout));
  // With no toss recorded, the opener was known from the first kick alone, so it goes when that
  // kick is undone.
  EXPECT_EQ(FirstKicker(shootout), 0);

  // A toss outlives the undo of every kick.
  ASSERT_TRUE(SetFirstKicker(shootout, 2));
  ASSERT_TRUE(RecordKick(shootout, 2, KickResult::kMissed));
  ASSERT_TRUE(UndoLastKick(shootout));
  EXPECT_EQ(FirstKicker(shootout), 2);
}

// A correction of one kick in a shoot-out, and the standing after it.
struct CorrectionCase {
  const char* what;
  const char* kicks;
  int team;
  // Counts the kicks of this team alone, from 1: kick 3 of team 2 in "1S 2S 1S 2S 1S 2S" is the
  // sixth overall.
  int number;
  KickResult result;
  std::string refusal;
  ShootoutStanding standing;
};

void PrintTo(const CorrectionCase& c, std::ostream* out) { *out << c.what; }

class ShootoutCorrection : public ::testing::TestWithParam<CorrectionCase> {};

TEST_P(ShootoutCorrection, RecomputesTheStandingUnderTheLaws) {
  const CorrectionCase& c = GetParam();
  Shootout shootout = Kicks(c.kicks);
  const Shootout before = shootout;
  EXPECT_EQ(SentenceOf(CorrectKick(shootout, c.team, c.number, c.result)), c.refusal);
  if (!c.refusal.empty()) {
    // A refused correction must leave the whole record untouched, not just the standing.
    EXPECT_EQ(shootout, before);
  }
  EXPECT_EQ(StandingOf(shootout), c.standing);
}

// Turning team 2's third goal into a miss makes 4-3 after four each into 4-2, which one remaining
// kick cannot level. Turning its first miss into a goal makes 3-0 into 3-1 with two kicks left,
// which reopens it. In the third row the correction gives 3-0 at the sixth kick, yet the seventh
// and eighth stay in the record and the standing still counts four kicks each.
INSTANTIATE_TEST_SUITE_P(
    Kicks, ShootoutCorrection,
    ::testing::Values(
        CorrectionCase{"an early kick decides", "1S 2S 1S 2S 1S 2S 1S 2M", 2, 3, KickResult::kMissed, "",
                       {4, 4, 4, 2, 1, true, 1}},
        CorrectionCase{"a deciding miss was a goal: reopened", "1S 2M 1S 2M 1S 2M", 2, 1, KickResult::kScored, "",
                       {3, 3, 3, 1, 1, false, 0}},
        CorrectionCase{"decided at the sixth kick, the two after it kept", "1S 2S 1S 2M 1S 2M 1M 2M", 2, 1,
                       KickResult::kMissed, "", {4, 4, 3, 0, 1, true, 1}},
        CorrectionCase{"the same result changes nothing", "1S 2M", 1, 1, KickResult::kScored, "",
                       {1, 1, 1, 0, 1, false, 0}},
        CorrectionCase{"a kick not yet taken", "1S 2M 1S", 2, 2, KickResult::kScored,
                       "Team 2 has taken 1 kick; there is no kick 2 to correct.", {2, 1, 2, 0, 2, false, 0}},
        CorrectionCase{"a team that took none", "1S", 2, 1, KickResult::kScored,
                       "Team 2 has taken no kick yet; there is none to correct.", {1, 0, 1, 0, 2, false, 0}},
        CorrectionCase{"a third team", "1S", 3, 1, KickResult::kScored, "The team must be 1 or 2.",
                       {1, 0, 1, 0, 2, false, 0}}));

TEST(ShootoutKeepable, BoundsTheKicksOfEachTeamAndTheToss) {
  Shootout shootout{.begun = true};
  // The kicks go straight into the list, past the checks of RecordKick. Fifty in a row by one team
  // pass, so the order of the teams is not judged here, only their number and count.
  for (std::size_t kick = 0; kick < Shootout::kMostKicksPerTeam; ++kick) shootout.kicks.push_back({1});
  EXPECT_TRUE(IsKeepableShootout(shootout));
  shootout.kicks.push_back({1});
  EXPECT_FALSE(IsKeepableShootout(shootout));
  EXPECT_FALSE(IsKeepableShootout({.begun = true, .kicks = {{3}}}));
  EXPECT_FALSE(IsKeepableShootout({.begun = true, .tossed = 3}));
  // Also keepable although the toss names team 1 and team 2 kicked first.
  EXPECT_TRUE(IsKeepableShootout({.begun = true, .kicks = {{2}, {2}, {1}}, .tossed = 1}));
}

TEST(KickNames, ReadBackWhatTheyWrite) {
  for (const KickResult result : {KickResult::kScored, KickResult::kMissed}) {
    EXPECT_EQ(KickResultNamed(KickResultName(result)), result);
  }
  // Names must match exactly, capitals included; anything else gives no result.
  EXPECT_FALSE(KickResultNamed("Scored"));
  EXPECT_FALSE(KickResultNamed(""));
}

}  // namespace
}  // namespace velmarch
