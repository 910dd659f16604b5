// A match restored before the dialog opens: shown in the fields, served from the first request,
// running on without the question and without a publication.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "console_harness.h"
#include "local_instant.h"
#include "loopback_http.h"

namespace velmarch::test {
namespace {

// A restored match and the start-time fields it shows.
struct RestoreCase {
  const char* name;
  MatchState match;
  // Hour, minute, second and tenth, as the four start-time fields show them.
  std::vector<int> startFields;
};

void PrintTo(const RestoreCase& c, std::ostream* out) { *out << c.name; }

class ConsoleRestore : public ::testing::TestWithParam<RestoreCase> {};

TEST_P(ConsoleRestore, IsShownAndServedFromTheFirstRequestWithoutAQuestion) {
  const RestoreCase& c = GetParam();
  ConsoleHarness h;
  h.clock.Set(OnMatchDay(21, 35, 12, 600));
  // Has to come before Open; a restore after it is ignored.
  h.console.RestoreMatch(c.match);

  h.Open();

  EXPECT_EQ(h.view.selection, c.match.period);
  EXPECT_EQ(h.StartFields(), c.startFields);
  EXPECT_EQ(h.view.FieldValue(kScore1Field), c.match.score1);
  EXPECT_EQ(h.view.FieldValue(kScore2Field), c.match.score2);
  EXPECT_EQ(h.view.FieldValue(kAdditionalField), c.match.additionalMinutes);
  EXPECT_TRUE(h.view.questions.empty());
  EXPECT_TRUE(h.published.empty());
  // The restored scores are numbered by goals of their own.
  EXPECT_EQ(WithoutRecords(h.console.PublishedMatch()), c.match);
  EXPECT_EQ(GoalCount(EventsOf(h.console.PublishedMatch()), 1), c.match.score1);
  // Built from the case's own match and the test clock, so the server has to answer with the
  // restored values and the time run since the original kick-off.
  const std::string report = StateText(c.match, OnMatchDay(21, 35, 12, 600));
  EXPECT_EQ(GetBody(h.console.ServerPort(), "/state"), std::optional(report));
  h.view.Tick();
  EXPECT_EQ(h.view.clockText, ClockText(c.match.period, c.match.start, OnMatchDay(21, 35, 12, 600)));
}

// PeriodEnded keeps its start and shows it although no period runs. StartOffTheTenth starts at
// .348: the field shows 3, but the published match must keep .348.
INSTANTIATE_TEST_SUITE_P(
    Matches, ConsoleRestore,
    ::testing::Values(
        RestoreCase{"SecondPeriodRunning", {2, OnMatchDay(20, 47, 10, 300), 2, 1, 4}, {20, 47, 10, 3}},
        RestoreCase{"PeriodEnded", {0, OnMatchDay(19, 30, 0), 1, 1, 0}, {19, 30, 0, 0}},
        RestoreCase{"StartOffTheTenth", {1, OnMatchDay(21, 0, 5, 348), 0, 0, 0}, {21, 0, 5, 3}},
        RestoreCase{"NothingYet", {}, {0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConsoleRestoreEdits, StartTimeEditMovesTheRestoredStartWithinItsDate) {
  ConsoleHarness h;
  h.console.RestoreMatch({1, OnMatchDay(15, 2, 7, 300), 1, 0, 2});
  h.Open();

  // The minute goes from 2 to 3 and nothing else moves: hour, second, tenth and date come from the
  // restored start. The result is 15:03:07.3, published once with the scores and additional
  // minutes intact.
  h.view.Type(kStartMinuteField, 3);

  EXPECT_EQ(WithoutRecords(h.published), (std::vector<MatchState>{{1, OnMatchDay(15, 3, 7, 300), 1, 0, 2}}));
}

TEST(ConsoleRestoreEdits, ValuesNoFieldCanHoldAreBroughtIntoRange) {
  ConsoleHarness h;
  h.console.RestoreMatch({7, OnMatchDay(15, 0, 0), 1500, -3, 100});
  h.Open();

  // Scores and minutes go to the nearest limit: 1500 to 999, -3 to 0 and 100 to 99. The unknown
  // period 7 becomes 0, no period, and not the nearest one, 2. The start is kept.
  EXPECT_EQ(WithoutRecords(h.console.PublishedMatch()), (MatchState{0, OnMatchDay(15, 0, 0), 999, 0, 99}));
  EXPECT_EQ(h.view.selection, 0);
  EXPECT_EQ(h.view.FieldValue(kScore1Field), 999);
}

TEST(ConsoleRestoreEdits, RestoreAfterOpeningChangesNothing) {
  ConsoleHarness h;
  h.Open();

  h.console.RestoreMatch({1, OnMatchDay(15, 0, 0), 1, 2, 3});

  // Neither the published match nor the clock text takes up the late values; "---" is the text
  // shown when no period runs.
  EXPECT_EQ(h.console.PublishedMatch(), MatchState{});
  h.view.Tick();
  EXPECT_EQ(h.view.clockText, "---");
}

// A journal's events are kept with its kick-offs and its ids; its goals number its scores, which win
// where they disagree: a goal missing is added without a minute, one too many goes.
TEST(ConsoleRestoreEdits, RestoredGoalsNumberTheRestoredScores) {
  MatchEvents journal;
  journal.kickOffs = {{1, OnMatchDay(15, 0, 0), 0}};
  // RecordEvent numbers the events as they are added, so these three get ids 1, 2 and 3.
  RecordEvent(journal, {.type = EventType::kGoal, .team = 1, .minute = "12'", .player = {9, "A. Striker"}});
  RecordEvent(journal, {.type = EventType::kYellow, .team = 2, .minute = "20'"});
  RecordEvent(journal, {.type = EventType::kGoal, .team = 2, .minute = "30'"});
  MatchTeams teams;
  teams.Team(1).name = "Northfield Rovers";
  // The score is 2:0 while the journal has one goal for each team, so team 1 lacks a goal and team
  // 2 has one too many.
  MatchState match{.period = 1, .start = OnMatchDay(15, 0, 0), .score1 = 2, .score2 = 0};
  match.teams = std::make_shared<const MatchTeams>(teams);
  match.events = std::make_shared<const MatchEvents>(journal);
  ConsoleHarness h;
  // Gives the console teams before the restore, so the test also shows that the restored teams
  // replace them.
  h.console.SetTeams({});
  h.console.RestoreMatch(match);

  h.Open();

  const MatchEvents& restored = EventsOf(h.console.PublishedMatch());
  EXPECT_EQ(restored.kickOffs, journal.kickOffs);
  // Three events, less team 2's surplus goal, plus the one added for team 1.
  ASSERT_EQ(restored.events.size(), 3u);
  EXPECT_EQ(restored.events[0], journal.events[0]);
  EXPECT_EQ(restored.events[1], journal.events[1]);
  // The added goal gets id 4. The removed goal's id 3 is not given out again, so an id keeps
  // meaning the same event.
  EXPECT_EQ(restored.events[2], (MatchEvent{.id = 4, .type = EventType::kGoal, .team = 1}));
  EXPECT_EQ(TeamsOf(h.console.PublishedMatch()), teams);
  EXPECT_EQ(h.view.teamNames[0], "Northfield Rovers");
  EXPECT_TRUE(h.published.empty());
}

TEST(ConsoleRestoreEdits, AgreeingRecordsAreServedAsRestored) {
  MatchEvents journal;
  RecordEvent(journal, {.type = EventType::kGoal, .team = 2, .minute = "3'"});
  MatchState match{.score2 = 1};
  match.events = std::make_shared<const MatchEvents>(journal);
  ConsoleHarness h;
  h.console.RestoreMatch(match);

  h.Open();

  // Compared with its records: one goal for team 2 matches the score of 0:1, so nothing is added,
  // removed or renumbered.
  EXPECT_EQ(h.console.PublishedMatch(), match);
}

}  // namespace
}  // namespace velmarch::test
