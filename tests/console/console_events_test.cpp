// Cards and substitutions by the control API, edits and deletions of any event, the refusals of
// commands that do not fit, and the kick-off each period start records.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "console_harness.h"
#include "control_apply.h"
#include "local_instant.h"

namespace velmarch::test {
namespace {

using enum EventType;

// Opens the dialog on a Time 2 that kicked off at 16:00:00 and stands at 14:10 ("60'"), with a squad
// for each team.
void OpenAtMinute60(ConsoleHarness& h) {
  MatchTeams teams;
  teams.Team(1).squad = {{4, "B. Back"}, {7, "C. Wing"}, {14, "D. Bench"}};
  teams.Team(2).squad = {{5, "E. Stopper"}};
  h.console.SetTeams(teams);
  h.Open();
  h.clock.Set(OnMatchDay(16, 0, 0));
  h.view.Choose(2);
  h.clock.Set(OnMatchDay(16, 14, 10));
  h.published.clear();
}

// The match's events as recorded, from the published state.
std::vector<MatchEvent> EventsNow(ConsoleHarness& h) { return EventsOf(h.console.PublishedMatch()).events; }

TEST(ConsoleEvents, CardsAndSubstitutionsAreRecordedWithTheMinuteAndTheSquadsNames) {
  ConsoleHarness h;
  OpenAtMinute60(h);

  const ControlOutcome yellow =
      Apply(h, EventControl({.type = kYellow, .team = 1, .player = EventPlayer{.number = 4}}));
  const ControlOutcome red = Apply(
      h, EventControl({.type = kRed, .team = 2, .player = EventPlayer{.name = "Z. Guest"}, .secondYellow = true}));
  const ControlOutcome substitution =
      Apply(h, EventControl({.type = kSubstitution, .team = 1, .player = EventPlayer{.number = 7},
                             .playerOn = EventPlayer{.number = 15}}));
  // An own goal's scorer plays for the other team, whose squad names him.
  const ControlOutcome ownGoal =
      Apply(h, EventControl({.type = kGoal, .team = 1, .player = EventPlayer{.number = 5}, .ownGoal = true}));

  EXPECT_EQ(yellow.eventId, 1);
  EXPECT_EQ(red.eventId, 2);
  EXPECT_EQ(substitution.eventId, 3);
  EXPECT_EQ(ownGoal.eventId, 4);
  EXPECT_EQ(h.published.size(), 4u);
  const std::vector<MatchEvent> expected{
      {.id = 1, .type = kYellow, .team = 1, .minute = "60'", .player = {4, "B. Back"}},
      {.id = 2, .type = kRed, .team = 2, .minute = "60'", .player = {0, "Z. Guest"}, .secondYellow = true},
      // 15 is no squad number: the number is kept alone.
      {.id = 3, .type = kSubstitution, .team = 1, .minute = "60'", .player = {7, "C. Wing"}, .playerOn = {15, ""}},
      {.id = 4, .type = kGoal, .team = 1, .minute = "60'", .player = {5, "E. Stopper"}, .ownGoal = true}};
  EXPECT_EQ(EventsNow(h), expected);
  EXPECT_EQ(h.Last().score1, 1);
}

TEST(ConsoleEvents, AnEditChangesOnlyWhatItGivesAndADeletedCardLeavesTheScore) {
  ConsoleHarness h;
  OpenAtMinute60(h);
  ASSERT_EQ(Apply(h, EventControl({.type = kSubstitution, .team = 1, .player = EventPlayer{.number = 7}})).verdict, ControlVerdict::kApplied);
  ASSERT_EQ(Apply(h, EventControl({.type = kGoal, .team = 2})).verdict, ControlVerdict::kApplied);
  h.published.clear();

  EXPECT_EQ(Apply(h, EventControl({.id = 1, .playerOn = EventPlayer{.number = 14}, .minute = "45+2'"})).verdict, ControlVerdict::kApplied);
  EXPECT_EQ(Apply(h, EventControl({.id = 2, .player = EventPlayer{.name = "F. Forward"}, .penalty = true})).verdict,
            ControlVerdict::kApplied);
  EXPECT_EQ(Apply(h, EventControl({.id = 1, .remove = true})).verdict, ControlVerdict::kApplied);

  EXPECT_EQ(h.published.size(), 3u);
  EXPECT_EQ(EventsNow(h), (std::vector<MatchEvent>{{.id = 2, .type = kGoal, .team = 2, .minute = "60'",
                                                     .player = {0, "F. Forward"}, .penalty = true}}));
  EXPECT_EQ(h.published[0].events->events[0].playerOn, (EventPlayer{14, "D. Bench"}));
  EXPECT_EQ(h.published[0].events->events[0].minute, "45+2'");
  EXPECT_EQ(h.Last().score2, 1);
  // Ids are never given twice.
  EXPECT_EQ(Apply(h, EventControl({.type = kYellow, .team = 2})).eventId, 3);
}

// A home goal's scorer as recorded, the edit that turns its ownGoal mark, and the scorer after it.
struct OwnGoalEditCase {
  const char* name;
  EventPlayer recorded;
  bool recordedOwnGoal;
  EventCommand edit;
  EventPlayer after;
};

void PrintTo(const OwnGoalEditCase& c, std::ostream* out) { *out << c.name; }

class ConsoleOwnGoalEdits : public ::testing::TestWithParam<OwnGoalEditCase> {};

// An own goal by home #9 read "OWN GOAL 1' 9 A. Striker", a home player: the mark moves the number
// to the other squad, and a name typed for the scorer stays.
TEST_P(ConsoleOwnGoalEdits, LookTheNumberUpInTheOtherSquad) {
  const OwnGoalEditCase& c = GetParam();
  ConsoleHarness h;
  OpenAtMinute60(h);
  ASSERT_EQ(Apply(h, EventControl({.type = kGoal, .team = 1, .player = c.recorded, .ownGoal = c.recordedOwnGoal}))
                .verdict,
            ControlVerdict::kApplied);

  ASSERT_EQ(Apply(h, EventControl(c.edit)).verdict, ControlVerdict::kApplied);

  ASSERT_EQ(EventsNow(h).size(), 1u);
  EXPECT_EQ(EventsNow(h)[0].player, c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, ConsoleOwnGoalEdits,
    ::testing::Values(
        // Home's squad has 4 B. Back and 7 C. Wing, away's 5 E. Stopper.
        OwnGoalEditCase{"MarkedTakesTheOtherSquadsName", {4, ""}, false, {.id = 1, .ownGoal = true}, {4, ""}},
        OwnGoalEditCase{"MarkedFindsTheNumberThere", {5, ""}, false, {.id = 1, .ownGoal = true}, {5, "E. Stopper"}},
        OwnGoalEditCase{"UnmarkedComesBackHome", {4, ""}, true, {.id = 1, .ownGoal = false}, {4, "B. Back"}},
        OwnGoalEditCase{"UnmarkedLeavesTheAwayName", {5, ""}, true, {.id = 1, .ownGoal = false}, {5, ""}},
        OwnGoalEditCase{"ATypedNameStays", {7, "Typed Name"}, false, {.id = 1, .ownGoal = true}, {7, "Typed Name"}},
        OwnGoalEditCase{"ANameAloneStays", {0, "Z. Guest"}, true, {.id = 1, .ownGoal = false}, {0, "Z. Guest"}},
        OwnGoalEditCase{"AMarkUnchangedLooksNothingUp", {7, ""}, false, {.id = 1, .ownGoal = false, .penalty = true},
                        {7, "C. Wing"}},
        OwnGoalEditCase{"AScorerGivenWithTheMarkIsHis", {4, ""}, false,
                        {.id = 1, .player = EventPlayer{.number = 5}, .ownGoal = true}, {5, "E. Stopper"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A command and the refusal it meets on a match with a yellow card (id 1) and a goal (id 2).
struct RefusalCase {
  const char* name;
  EventCommand command;
  ControlVerdict verdict;
  std::string error;
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class ConsoleEventRefusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(ConsoleEventRefusals, NameWhatIsWrongAndChangeNothing) {
  const RefusalCase& c = GetParam();
  ConsoleHarness h;
  OpenAtMinute60(h);
  ASSERT_EQ(Apply(h, EventControl({.type = kYellow, .team = 1})).verdict, ControlVerdict::kApplied);
  ASSERT_EQ(Apply(h, EventControl({.type = kGoal, .team = 1})).verdict, ControlVerdict::kApplied);
  h.published.clear();
  const MatchState before = h.console.PublishedMatch();

  const ControlOutcome outcome = Apply(h, EventControl(c.command));

  EXPECT_EQ(outcome.verdict, c.verdict);
  EXPECT_EQ(outcome.error, c.error);
  EXPECT_EQ(outcome.eventId, 0);
  EXPECT_TRUE(h.published.empty());
  EXPECT_EQ(h.console.PublishedMatch(), before);
  EXPECT_EQ(h.view.FieldValue(kScore1Field), 1);
}

const std::string kLongName(41, 'x');

INSTANTIATE_TEST_SUITE_P(
    Commands, ConsoleEventRefusals,
    ::testing::Values(
        RefusalCase{"NoType", {.team = 1}, ControlVerdict::kInvalid, "An event needs its \"type\": goal, yellow, red or substitution."},
        RefusalCase{"NoTeam", {.type = kGoal}, ControlVerdict::kInvalid, "An event needs its \"team\": 1 or 2."},
        RefusalCase{"TeamThree", {.type = kRed, .team = 3}, ControlVerdict::kInvalid, "An event needs its \"team\": 1 or 2."},
        RefusalCase{"OwnGoalOnACard", {.type = kYellow, .team = 1, .ownGoal = true}, ControlVerdict::kInvalid,
                    "\"ownGoal\" is only for a goal."},
        RefusalCase{"PenaltyOnASubstitution", {.type = kSubstitution, .team = 1, .penalty = true}, ControlVerdict::kInvalid,
                    "\"penalty\" is only for a goal."},
        RefusalCase{"SecondYellowOnAGoal", {.type = kGoal, .team = 1, .secondYellow = true}, ControlVerdict::kInvalid,
                    "\"secondYellow\" is only for a red card."},
        RefusalCase{"PlayerOnForACard", {.type = kRed, .team = 2, .playerOn = EventPlayer{.number = 3}}, ControlVerdict::kInvalid,
                    "\"playerOn\" is only for a substitution."},
        RefusalCase{"NumberTooHigh", {.type = kYellow, .team = 2, .player = EventPlayer{.number = 100}}, ControlVerdict::kInvalid,
                    "\"player\" must be a shirt number from 1 to 99 or a name."},
        RefusalCase{"NameTooLong", {.type = kSubstitution, .team = 2, .player = EventPlayer{.name = kLongName}}, ControlVerdict::kInvalid,
                    "\"playerOff\" must be at most 40 characters long."},
        RefusalCase{"NameNotUtf8", {.type = kSubstitution, .team = 2, .playerOn = EventPlayer{.name = "\xC3("}}, ControlVerdict::kInvalid,
                    "\"playerOn\" must be UTF-8 text without control characters."},
        RefusalCase{"EditsType", {.id = 1, .type = kRed}, ControlVerdict::kInvalid,
                    "An event's type and team cannot be changed; delete it and record it again."},
        RefusalCase{"EditsTeam", {.id = 2, .team = 2}, ControlVerdict::kInvalid,
                    "An event's type and team cannot be changed; delete it and record it again."},
        RefusalCase{"EditsMinute", {.id = 1, .minute = "23"}, ControlVerdict::kInvalid, "\"minute\" must be a minute such as 23' or 45+2'."},
        RefusalCase{"MarksTheCard", {.id = 1, .secondYellow = true}, ControlVerdict::kInvalid, "\"secondYellow\" is only for a red card."},
        // A mark on the wrong kind of event is refused whatever its value, as when recording.
        RefusalCase{"UnmarksTheCardsOwnGoal", {.id = 1, .ownGoal = false}, ControlVerdict::kInvalid, "\"ownGoal\" is only for a goal."},
        RefusalCase{"UnmarksTheGoalsSecondYellow", {.id = 2, .secondYellow = false}, ControlVerdict::kInvalid,
                    "\"secondYellow\" is only for a red card."},
        RefusalCase{"EditsNoEvent", {.id = 7, .player = EventPlayer{.number = 4}}, ControlVerdict::kNotFound, "No event 7."},
        RefusalCase{"DeletesNoEvent", {.id = -3, .remove = true}, ControlVerdict::kNotFound, "No event -3."}),
    [](const auto& info) { return std::string(info.param.name); });

// Events do not touch the period: one recorded while the period question is open counts at once.
TEST(ConsoleEvents, AreTakenWhileThePeriodQuestionIsOpen) {
  ConsoleHarness h;
  OpenAtMinute60(h);
  std::optional<ControlOutcome> duringQuestion;
  h.view.whileAsked = [&] { duringQuestion = Apply(h, EventControl({.type = kYellow, .team = 2})); };

  h.view.Choose(0);

  ASSERT_TRUE(duringQuestion);
  EXPECT_EQ(duringQuestion->verdict, ControlVerdict::kApplied);
  EXPECT_EQ(EventsNow(h).size(), 1u);
}

// Each period start notes its kick-off in its own publication and ends the period before it; a
// restart replaces the period's row, and moving the start moves it.
TEST(ConsoleEvents, EachPeriodStartRecordsItsKickOff) {
  ConsoleHarness h;
  h.Open();
  h.clock.Set(OnMatchDay(15, 0, 0, 300));
  h.view.Choose(1);
  ASSERT_EQ(h.published.size(), 1u);
  EXPECT_EQ(EventsOf(h.Last()).kickOffs, (std::vector<PeriodKickOff>{{1, OnMatchDay(15, 0, 0, 300), 0}}));

  h.clock.Set(OnMatchDay(15, 1, 0));
  h.view.Choose(1);
  h.clock.Set(OnMatchDay(16, 0, 0));
  h.view.Choose(2);
  h.view.Type(kStartSecondField, 5);

  EXPECT_EQ(h.published.size(), 4u);
  EXPECT_EQ(EventsOf(h.Last()).kickOffs,
            (std::vector<PeriodKickOff>{{1, OnMatchDay(15, 1, 0), 0, OnMatchDay(16, 0, 0)}, {2, OnMatchDay(16, 0, 5), 0}}));
  h.view.Choose(0);
  EXPECT_EQ(EventsOf(h.Last()).kickOffs.size(), 2u);
}

}  // namespace
}  // namespace velmarch::test
