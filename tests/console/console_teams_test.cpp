// The teams in the operator logic: given at start-up, shown over the score fields, and changed by
// the control API's teams command, whose texts are all checked before any is set.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "console_harness.h"
#include "control_apply.h"

namespace velmarch::test {
namespace {

// The teams as a teams file gives them.
MatchTeams FileTeams() {
  MatchTeams teams;
  teams.Team(1) = {"Northfield Rovers", "NFR", "#1f4ea8", "#ffffff", {{9, "A. Striker"}}};
  teams.Team(2) = {"Southgate Athletic", "SGA", "#c8102e", "#000000"};
  return teams;
}

TEST(ConsoleTeams, StartUpsTeamsAreShownAndServedWithoutAPublication) {
  ConsoleHarness h;
  h.console.SetTeams(FileTeams());

  h.Open();

  EXPECT_EQ(h.view.teamNames, (std::array<std::string, 2>{"Northfield Rovers", "Southgate Athletic"}));
  EXPECT_TRUE(h.published.empty());
  EXPECT_EQ(TeamsOf(h.console.PublishedMatch()), FileTeams());
  // Too late once the dialog is open.
  h.console.SetTeams({});
  EXPECT_EQ(TeamsOf(h.console.PublishedMatch()), FileTeams());
}

TEST(ConsoleTeams, WithoutTeamsTheNamesAreEmptyAndNothingIsShared) {
  ConsoleHarness h;
  h.view.teamNames = {"stale", "stale"};

  h.Open();
  h.view.Type(kAdditionalField, 1);
  h.view.ClickUpdateAdditional();

  EXPECT_EQ(h.view.teamNames, (std::array<std::string, 2>{}));
  EXPECT_EQ(h.Last().teams, nullptr);
}

TEST(ConsoleTeams, ACommandSetsTheGivenTextsKeepsTheOthersAndTheSquads) {
  ConsoleHarness h;
  h.console.SetTeams(FileTeams());
  h.Open();

  const ControlOutcome outcome =
      Apply(h, TeamsControl({.name = "<b>&\"", .colour = "#00FF00"}, {.name = "", .shortName = "S\u00d6D"}));

  EXPECT_EQ(outcome.verdict, ControlVerdict::kApplied);
  MatchTeams expected = FileTeams();
  expected.Team(1).name = "<b>&\"";
  expected.Team(1).colour = "#00FF00";
  expected.Team(2).name = "";
  expected.Team(2).shortName = "S\u00d6D";
  ASSERT_EQ(h.published.size(), 1u);
  EXPECT_EQ(TeamsOf(h.Last()), expected);
  EXPECT_EQ(h.view.teamNames, (std::array<std::string, 2>{"<b>&\"", ""}));
}

// A teams command that fails one check, and the refusal that names it.
struct TeamsRefusalCase {
  const char* name;
  TeamTexts home;
  TeamTexts away;
  std::string error;
};

void PrintTo(const TeamsRefusalCase& c, std::ostream* out) { *out << c.name; }

class ConsoleTeamsRefusals : public ::testing::TestWithParam<TeamsRefusalCase> {};

// The valid texts beside the wrong one are not set either.
TEST_P(ConsoleTeamsRefusals, NameTheTextAndChangeNothing) {
  const TeamsRefusalCase& c = GetParam();
  ConsoleHarness h;
  h.console.SetTeams(FileTeams());
  h.Open();

  const ControlOutcome outcome = Apply(h, TeamsControl(c.home, c.away));

  EXPECT_EQ(outcome.verdict, ControlVerdict::kInvalid);
  EXPECT_EQ(outcome.refusal.sentence, c.error);
  EXPECT_TRUE(h.published.empty());
  EXPECT_EQ(TeamsOf(h.console.PublishedMatch()), FileTeams());
  EXPECT_EQ(h.view.teamNames, (std::array<std::string, 2>{"Northfield Rovers", "Southgate Athletic"}));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ConsoleTeamsRefusals,
    ::testing::Values(
        TeamsRefusalCase{"NameOf41Characters", {.name = std::string(41, 'N')}, {.name = "Fine"},
                         "The home team's name must be at most 40 characters long."},
        TeamsRefusalCase{"ShortNameNotUtf8", {.name = "Fine"}, {.shortName = "S\xFFG"},
                         "The away team's short name must be UTF-8 text without control characters."},
        TeamsRefusalCase{"NameWithALineBreak", {.name = "North\nfield"}, {},
                         "The home team's name must be UTF-8 text without control characters."},
        TeamsRefusalCase{"ColourWithoutItsHash", {.colour = "1f4ea8"}, {},
                         "The home team's colour must be a colour #rrggbb, such as #1f4ea8."},
        TeamsRefusalCase{"TextColourNotHex", {}, {.textColour = "#12345g"},
                         "The away team's text colour must be a colour #rrggbb, such as #1f4ea8."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmarch::test
