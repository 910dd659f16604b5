// The line-ups: the faults a line-up is refused for, who is on the pitch once substitutions are
// made, and the feeds' members for both.
#include "match_lineups.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "lineup_feed.h"

namespace velmarch {
namespace {

// A team of five players, three starting, 9 the captain and 1 in goal.
TeamSetup FiveASide() {
  // The players are listed out of number order, 9 before 1, so the expected lists further down
  // also show that the given order is kept and not sorted. The quotes in the name of number 4 are
  // there for the JSON test.
  return {"Northfield", "", "", "", {{9, "A. Striker"}, {1, "G. Keeper"}, {4, "B. \"Back\""}, {14, "C. Sub"},
                                     {15, "D. Sub"}},
          {9, 1, 4}, {14, 15}, 9, 1};
}

// One row of the fault table. The refusal is compared as a whole sentence, so a change of wording
// in CheckLineup has to be made here too.
struct FaultCase {
  const char* what;
  TeamSetup team;
  std::string refusal;  // "" where the line-up stands
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.what; }

class LineupFaults : public ::testing::TestWithParam<FaultCase> {};

// Only the first fault is reported, so a row should hold one fault, or rely on the order on
// purpose. The goalkeeper row clears the captain for this reason: with the line-up emptied,
// captain 9 would be missing from it as well.
TEST_P(LineupFaults, AreFoundFirstInTheOrderTheMembersCome) {
  // Why() is asked only when the check fails; a line-up that stands becomes "", which is what such
  // a row gives as its refusal.
  const Result<void> checked = CheckLineup(GetParam().team);
  EXPECT_EQ(checked ? std::string() : checked.Why().sentence, GetParam().refusal);
}

// The team with one change made.
template <typename Change>
TeamSetup With(Change change) {
  // Each call starts from a fresh team, so no row sees another row's change. The change must take
  // the team by reference, or it would alter a copy and the row would test the plain team.
  TeamSetup team = FiveASide();
  change(team);
  return team;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineupFaults,
    ::testing::Values(
        FaultCase{"a full line-up", FiveASide(), ""},
        FaultCase{"nothing set", With([](TeamSetup& t) { t.lineup = {}, t.bench = {}, t.captain = t.goalkeeper = 0; }),
                  ""},
        FaultCase{"no captain or goalkeeper named", With([](TeamSetup& t) { t.captain = t.goalkeeper = 0; }), ""},
        FaultCase{"a starter not in the squad", With([](TeamSetup& t) { t.lineup.push_back(7); }),
                  "\"lineup\": number 7 is not in the squad"},
        FaultCase{"a substitute not in the squad", With([](TeamSetup& t) { t.bench = {99}; }),
                  "\"bench\": number 99 is not in the squad"},
        FaultCase{"a starter twice", With([](TeamSetup& t) { t.lineup.push_back(9); }), "\"lineup\": number 9 is named twice"},
        FaultCase{"a starter on the bench", With([](TeamSetup& t) { t.bench.push_back(4); }),
                  "\"bench\": number 4 is named twice"},
        FaultCase{"a captain on the bench", With([](TeamSetup& t) { t.captain = 14; }),
                  "\"captain\": number 14 is not in the line-up"},
        FaultCase{"a goalkeeper without a line-up", With([](TeamSetup& t) { t.lineup = {}; t.captain = 0; }),
                  "\"goalkeeper\": number 1 is not in the line-up"},
        FaultCase{"twelve starters", With([](TeamSetup& t) {
                    // The squad is replaced along with the line-up, since most of the numbers 1 to
                    // 12 are not in the squad of five. The bench still names 14 and 15, now
                    // outside the squad, so the row also needs the line-up's fault to come before
                    // the bench's.
                    t.squad.clear();
                    t.lineup.clear();
                    for (int n = 1; n <= 12; ++n) t.squad.push_back({n, "P"}), t.lineup.push_back(n);
                  }),
                  "\"lineup\": more than 11 players start"}));

// A substitution of team: off goes off, on comes on.
MatchEvent Substitution(int id, int team, int off, int on) {
  // The names are blank, so a name in the JSON for a player who came on can only come from the
  // squad.
  return {id, EventType::kSubstitution, team, "60'", {off, ""}, {on, ""}};
}

struct PitchCase {
  const char* what;
  std::vector<MatchEvent> events;
  std::vector<int> onPitch;
  std::vector<int> bench;
};

void PrintTo(const PitchCase& c, std::ostream* out) { *out << c.what; }

class OnThePitch : public ::testing::TestWithParam<PitchCase> {};

TEST_P(OnThePitch, FollowsTheSubstitutionsOfTheTeam) {
  // The question is about team 1 in each row, so a substitution by team 2 must leave both lists as
  // they were.
  const PitchAndBench now = CurrentPlayers(FiveASide(), 1, MatchEvents{GetParam().events, 10, {}});
  EXPECT_EQ(now.onPitch, GetParam().onPitch);
  EXPECT_EQ(now.bench, GetParam().bench);
}

// Traced for the substitute replaced in turn: 4 off for 14 gives 9, 1, 14 with 15, 4 on the bench;
// then 14 off for 15 gives 9, 1, 15 with 4, 14. A player going off joins the end of the bench, but
// 14, who never came on, is not listed there twice.
INSTANTIATE_TEST_SUITE_P(
    Cases, OnThePitch,
    ::testing::Values(
        PitchCase{"before any change", {}, {9, 1, 4}, {14, 15}},
        PitchCase{"one change", {Substitution(1, 1, 4, 14)}, {9, 1, 14}, {15, 4}},
        PitchCase{"a substitute replaced in turn", {Substitution(1, 1, 4, 14), Substitution(2, 1, 14, 15)},
                  {9, 1, 15}, {4, 14}},
        PitchCase{"the other team's change", {Substitution(1, 2, 4, 14)}, {9, 1, 4}, {14, 15}},
        PitchCase{"a goal is no change", {{1, EventType::kGoal, 1, "10'", {4, ""}}}, {9, 1, 4}, {14, 15}},
        PitchCase{"a player off who is not on", {Substitution(1, 1, 14, 15)}, {9, 1, 4, 15}, {14}},
        PitchCase{"a player on from outside the bench", {Substitution(1, 1, 4, 30)}, {9, 1, 30}, {14, 15, 4}},
        PitchCase{"a player off with no one named on",
                  {{1, EventType::kSubstitution, 1, "70'", {9, ""}, {}}}, {1, 4}, {14, 15, 9}}));

TEST(LineupsJson, NamesThePlayersFromTheSquadAndEscapesThem) {
  MatchTeams teams;
  teams.Team(1) = FiveASide();
  // The substitution changes onPitch and onBench only; lineup and bench keep the team as it was
  // named. Team 2 is never set, which gives the empty lists and nulls under away.
  const std::string json = LineupsJson(teams, MatchEvents{{Substitution(1, 1, 4, 14)}, 1, {}});
  EXPECT_EQ(json,
            R"({"home":{"lineup":[{"number":9,"name":"A. Striker"},{"number":1,"name":"G. Keeper"},)"
            R"({"number":4,"name":"B. \"Back\""}],"bench":[{"number":14,"name":"C. Sub"},{"number":15,"name":"D. Sub"}],)"
            R"("captain":{"number":9,"name":"A. Striker"},"goalkeeper":{"number":1,"name":"G. Keeper"},)"
            R"("onPitch":[{"number":9,"name":"A. Striker"},{"number":1,"name":"G. Keeper"},{"number":14,"name":"C. Sub"}],)"
            R"("onBench":[{"number":15,"name":"D. Sub"},{"number":4,"name":"B. \"Back\""}]},)"
            R"("away":{"lineup":[],"bench":[],"captain":null,"goalkeeper":null,"onPitch":[],"onBench":[]}})");
}

// The fourth official is the last value given but is written before the assistants, and a blank
// venue is still written, as an empty string.
TEST(OfficialsJson, WritesEveryMemberEscaped) {
  EXPECT_EQ(OfficialsJson({"Cup \"Final\"", "", "R. \\Whistle", {"A", "</script>"}, "D"}),
            R"({"competition":"Cup \"Final\"","venue":"","referee":"R. \\Whistle","fourthOfficial":"D",)"
            R"("assistants":["A","</script>"]})");
}

}  // namespace
}  // namespace velmarch
