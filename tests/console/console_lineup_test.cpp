// The line-up and match commands in the operator logic: a line-up is checked whole against the
// team's squad before it replaces the old one, and the officials' texts given replace theirs.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "console_harness.h"
#include "control_apply.h"

namespace velmarch::test {
namespace {

// The teams as a teams file gives them, the home team's line-up set.
MatchTeams FileTeams() {
  MatchTeams teams;
  // Squad first, then the line-up 9 and 1, the bench 14 and the captain 9. The refusal rows rely
  // on these numbers: 14 is in the squad but not in the line-up.
  teams.Team(1) = {"Northfield Rovers", "NFR", "", "", {{9, "A. Striker"}, {1, "G. Keeper"}, {14, "C. Sub"}},
                   {9, 1}, {14}, 9, 1};
  // Only a squad of one, number 5; the line-up, bench and captain stay at their defaults.
  teams.Team(2) = {"Southgate Athletic", "SGA", "", "", {{5, "B. Back"}}};
  teams.officials.referee = "R. Whistle";
  return teams;
}

ControlCommand LineupControl(LineupCommand lineup) {
  ControlCommand command;
  command.target = ControlTarget::kLineup;
  command.lineup = std::move(lineup);
  return command;
}

TEST(ConsoleLineup, ACommandReplacesTheMembersItGivesAndKeepsTheOthers) {
  ConsoleHarness h;
  h.console.SetTeams(FileTeams());
  h.Open();

  // Number 14 moves from the bench into the line-up and becomes captain. The empty bench is a
  // given value that clears the old one; left out, the kept bench would still name 14.
  const ControlOutcome outcome = Apply(h, LineupControl({1, std::vector<int>{9, 1, 14}, std::vector<int>{}, 14}));

  EXPECT_EQ(outcome.verdict, ControlVerdict::kApplied);
  MatchTeams expected = FileTeams();
  expected.Team(1).lineup = {9, 1, 14};
  expected.Team(1).bench = {};
  expected.Team(1).captain = 14;
  // Setting the teams and opening publish nothing, so the single publication is the command's,
  // with all three changes in it.
  ASSERT_EQ(h.published.size(), 1u);
  EXPECT_EQ(TeamsOf(h.Last()), expected);
}

struct LineupRefusalCase {
  const char* name;
  LineupCommand command;
  // The whole refusal sentence, compared exactly.
  std::string error;
};

void PrintTo(const LineupRefusalCase& c, std::ostream* out) { *out << c.name; }

class ConsoleLineupRefusals : public ::testing::TestWithParam<LineupRefusalCase> {};

TEST_P(ConsoleLineupRefusals, NameTheFaultAndChangeNothing) {
  ConsoleHarness h;
  h.console.SetTeams(FileTeams());
  h.Open();

  const ControlOutcome outcome = Apply(h, LineupControl(GetParam().command));

  EXPECT_EQ(outcome.verdict, ControlVerdict::kInvalid);
  EXPECT_EQ(outcome.refusal.sentence, GetParam().error);
  EXPECT_TRUE(h.published.empty());
  // Read from the console, because with no publication recorded Last() would give an empty match.
  EXPECT_EQ(TeamsOf(h.console.PublishedMatch()), FileTeams());
}

// Members a row leaves out keep their FileTeams values and are checked together with the given
// ones. In PlayerTwice the bench of 9 clashes with the kept line-up of 9 and 1. In NotInTheSquad 5
// passes and 9 fails, since 9 is in the home squad only.
INSTANTIATE_TEST_SUITE_P(
    Table, ConsoleLineupRefusals,
    ::testing::Values(
        LineupRefusalCase{"NotInTheSquad", {2, std::vector<int>{5, 9}},
                          "The away team's \"lineup\": number 9 is not in the squad."},
        LineupRefusalCase{"PlayerTwice", {1, std::nullopt, std::vector<int>{9}},
                          "The home team's \"bench\": number 9 is named twice."},
        LineupRefusalCase{"CaptainOnTheBench", {1, std::nullopt, std::nullopt, 14},
                          "The home team's \"captain\": number 14 is not in the line-up."},
        // A new line-up without the captain leaves him outside it: refused, not quietly dropped.
        LineupRefusalCase{"CaptainDroppedFromTheLineup", {1, std::vector<int>{1, 14}, std::vector<int>{}},
                          "The home team's \"captain\": number 9 is not in the line-up."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConsoleOfficials, ACommandReplacesTheTextsItGives) {
  ConsoleHarness h;
  h.console.SetTeams(FileTeams());
  h.Open();
  ControlCommand command;
  command.target = ControlTarget::kMatch;
  command.officials = OfficialsCommand{"County Cup", std::nullopt, std::nullopt,
                                       std::vector<std::string>{"A. Flag"}, "<D>"};

  EXPECT_EQ(Apply(h, command).verdict, ControlVerdict::kApplied);

  // The members given as nullopt keep what FileTeams set, an empty text and "R. Whistle". "<D>"
  // comes back character for character, so no markup escaping happens at this level.
  EXPECT_EQ(TeamsOf(h.Last()).officials,
            (MatchOfficials{"County Cup", "", "R. Whistle", {"A. Flag"}, "<D>"}));
}

}  // namespace
}  // namespace velmarch::test
