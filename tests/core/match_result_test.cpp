// The result as the report's headline and the result graphic give it, and the periods it is read
// from: after extra time only once extra time is over, the shoot-out decided or not, the score at
// each period's end counted by the minutes of the goals.
#include "match_result.h"

#include <gtest/gtest.h>

#include "played_match.h"
#include "played_periods.h"
#include "scoped_format.h"

namespace velmarch {
namespace {

using test::GoalAt;
using test::PlayedMatch;

// The names of the cup final the issue's example names.
MatchTeams FinalTeams() {
  MatchTeams teams;
  teams.Team(1).name = "Northfield Rovers";
  teams.Team(2).name = "Southgate Athletic";
  return teams;
}

struct HeadlineCase {
  const char* what;
  const char* format;
  PlayedMatch played;
  const char* headline;
};

void PrintTo(const HeadlineCase& c, std::ostream* out) { *out << c.what; }

class Headline : public ::testing::TestWithParam<HeadlineCase> {};

TEST_P(Headline, SaysTheResultAfterExtraTimeAndPenalties) {
  const test::ScopedFormat format(GetParam().format);
  EXPECT_EQ(ResultHeadline(test::StateOf(GetParam().played)), GetParam().headline);
}

INSTANTIATE_TEST_SUITE_P(
    Results, Headline,
    ::testing::Values(
        HeadlineCase{"no teams set up, in the second half", "2x45", {{1, 2}, 2, {{1, "23'"}, {2, "50'"}}},
                     "Team 1 1 - 1 Team 2"},
        HeadlineCase{"decided on penalties after extra time", "2x45+2x15+pen",
                     {{1, 2, 3, 4, 5}, 0, {{1, "23'"}, {2, "88'"}}, "ssmssssmms", FinalTeams()},
                     "Northfield Rovers 1 - 1 Southgate Athletic, a.e.t., 3-4 on penalties"},
        // The score of extra time that runs is not yet the score after it.
        HeadlineCase{"while extra time runs", "2x45+2x15+pen", {{1, 2, 3}, 3, {{1, "95'"}}, {}, FinalTeams()},
                     "Northfield Rovers 1 - 0 Southgate Athletic"},
        HeadlineCase{"extra time over", "2x45+2x15", {{1, 2, 3, 4}, 0, {{1, "95'"}}, {}, FinalTeams()},
                     "Northfield Rovers 1 - 0 Southgate Athletic, a.e.t."},
        HeadlineCase{"straight to penalties, undecided", "2x45+pen", {{1, 2, 3}, 3, {}, "ss"},
                     "Team 1 0 - 0 Team 2, 1-1 on penalties so far"},
        HeadlineCase{"the shoot-out begun, no kick yet", "2x45+2x15+pen", {{1, 2, 3, 4, 5}, 5},
                     "Team 1 0 - 0 Team 2, a.e.t., 0-0 on penalties so far"}));

// Time 1's score counts the goals to its end minute, stoppage time included; the latest period's
// is the match's, goals without a minute too; a running period has none yet.
TEST(PlayedPeriods, ScoreAtEachEndByTheMinutesOfTheGoals) {
  const MatchState state =
      test::StateOf({{1, 2}, 0, {{1, "23'"}, {2, "45+2'"}, {1, "46'"}, {2, ""}}});
  const std::vector<PlayedPeriod> played = PlayedPeriods(state);
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0].period, 1);
  EXPECT_EQ(played[0].kickOff, test::OnMatchDay(15, 0, 0));
  EXPECT_EQ(played[1].kickOff, test::OnMatchDay(15, 50, 0));
  EXPECT_EQ(ScoreAtEndOf(played, 1), (Score{1, 1}));
  EXPECT_EQ(ScoreAtEndOf(played, 2), (Score{2, 2}));
  EXPECT_FALSE(played[1].running);

  MatchState running = state;
  running.period = 2;
  running.additionalPeriod = 2;
  running.additionalMinutes = 4;
  const std::vector<PlayedPeriod> now = PlayedPeriods(running);
  EXPECT_TRUE(now[1].running);
  EXPECT_EQ(ScoreAtEndOf(now, 2), std::nullopt);
  EXPECT_EQ(now[1].additionalMinutes, 4);
  EXPECT_EQ(now[0].additionalMinutes, std::nullopt);
  EXPECT_EQ(ScoreAtEndOf(now, 3), std::nullopt);
}

// The period log's ends, scores and minutes are what the report shows; the minutes of the goals
// only stand in where a row has no end.
TEST(PlayedPeriods, ReadTheLogsEndsScoresAndMinutes) {
  const LocalTicks summer = 2 * 3600 * kTicksPerSecond;
  MatchEvents events;
  RecordKickOff(events, 1, test::OnMatchDay(15, 0, 0), summer);
  RecordPeriodAdditional(events, 3);
  // A goal at 44' whose minute was edited after the break: the log keeps the score at the whistle.
  RecordEvent(events, {.type = EventType::kGoal, .team = 2, .minute = "44'"});
  RecordPeriodEnd(events, test::OnMatchDay(15, 48, 10), summer, 0, 0);
  RecordKickOff(events, 2, test::OnMatchDay(16, 3, 0), summer);
  MatchState state{.period = 2, .score2 = 1, .events = std::make_shared<const MatchEvents>(events)};
  const std::vector<PlayedPeriod> played = PlayedPeriods(state);
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0].end, test::OnMatchDay(15, 48, 10));
  EXPECT_EQ(played[0].endUtcOffset, summer);
  EXPECT_EQ(played[0].scoreAtEnd, (Score{0, 0}));
  EXPECT_EQ(played[0].additionalMinutes, 3);
  EXPECT_FALSE(played[0].running);
  EXPECT_TRUE(played[1].running);
  EXPECT_EQ(played[1].end, std::nullopt);
  EXPECT_EQ(played[1].additionalMinutes, std::nullopt);
}

// What the result graphic reads: escaped names, the goals in minute order with their marks, the
// shoot-out and the status.
TEST(ResultDocument, CarriesScoreMarksScorersAndStatus) {
  const test::ScopedFormat format("2x45+2x15+pen");
  MatchTeams teams = FinalTeams();
  teams.Team(1).name = "<b>\"R\"";
  MatchState state = test::StateOf({{1, 2, 3, 4, 5}, 0, {}, "ssmssssmms", teams});
  MatchEvents events = EventsOf(state);
  RecordEvent(events, {.type = EventType::kGoal, .team = 2, .minute = "88'", .player = {9, "Zo\xc3\xab"}, .penalty = true});
  RecordEvent(events, {.type = EventType::kGoal, .team = 1, .minute = "12'", .ownGoal = true});
  state.events = std::make_shared<const MatchEvents>(events);
  state.score1 = state.score2 = 1;
  EXPECT_EQ(ResultJson({state}),
            R"({"teams":{"home":{"name":"<b>\"R\"","short":"","colour":"","textColour":""},)"
            R"("away":{"name":"Southgate Athletic","short":"","colour":"","textColour":""}},)"
            R"("score1":1,"score2":1,"afterExtraTime":true,)"
            R"("penalties":{"goals1":3,"goals2":4,"decided":true,"winner":2},"status":"Full time",)"
            R"("goals":[{"team":1,"minute":"12'","player":"","ownGoal":true,"penalty":false},)"
            R"({"team":2,"minute":"88'","player":"9 Zo)" "\xc3\xab" R"(","ownGoal":false,"penalty":true}],)"
            R"("headline":"<b>\"R\" 1 - 1 Southgate Athletic, a.e.t., 3-4 on penalties"})");
}

struct StatusCase {
  const char* what;
  PlayedMatch played;
  const char* status;
};

// The status line over the score: the running period, the break, full time once the match is over.
TEST(ResultDocument, StatusFollowsThePeriods) {
  const test::ScopedFormat format("2x45+2x15+pen");
  for (const StatusCase& c : {StatusCase{"before kick-off", {{}, 0}, ""},
                              StatusCase{"first half", {{1}, 1}, "Time 1"},
                              StatusCase{"half-time", {{1}, 0}, "Half-time"},
                              StatusCase{"level after the second half", {{1, 2}, 0}, "Break"},
                              StatusCase{"extra time", {{1, 2, 3}, 3}, "Extra 1"},
                              StatusCase{"won in the second half", {{1, 2}, 0, {{2, "50'"}}}, "Full time"}}) {
    const std::string json = ResultJson({test::StateOf(c.played)});
    EXPECT_NE(json.find(std::string(R"("status":")") + c.status + "\""), std::string::npos) << c.what << ": " << json;
  }
}

}  // namespace
}  // namespace velmarch
