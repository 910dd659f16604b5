/*
 * Checks how a match format is read from text and how its periods then steer everything shown. The
 * first tests parse texts such as 2x45+2x15+pen, accepted or refused, and look at the resulting
 * rows and entry names. The later tests put a cup format in force through a fixture and check the
 * clock face, the state report, the broadcast minute and the JSON against it. Those functions are
 * not handed a format, so they depend on the one in force when they are called.
 */
#include "match_format.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "zero_statistics_json.h"
#include "local_instant.h"
#include "no_lineups_json.h"
#include "match_feed.h"
#include "match_state.h"
#include "scoped_format.h"

namespace velmarch {
namespace {

using test::OnMatchDay;

struct FormatCase {
  const char* text;
  // The canonical name, or null for a refused text.
  const char* name;
  // The periods played on the clock, extra time included. A shoot-out adds no row here and shows
  // in the flag below.
  std::vector<FormatPeriod> periods;
  bool penalties = false;
};

// Names each row by its text in test output.
void PrintTo(const FormatCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class FormatText : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatText, GivesItsPeriodsOrSaysHowToWriteOne) {
  const FormatCase& c = GetParam();
  const MatchFormatParse parse = MatchFormat::Parse(c.text);
  if (!c.name) {
    ASSERT_FALSE(parse);
    // The refused text is quoted back in the sentence, and the same advice follows whatever was
    // wrong with it.
    EXPECT_EQ(parse.Why().sentence, "Invalid format '" + std::string(c.text) +
                               "': give NxM[+2xE][+pen] (N periods of M minutes, two of extra time of E "
                               "minutes, a penalty shoot-out) with N from 1 to 4 and M, E from 1 to 60, for "
                               "example 2x45, 4x10 or 2x45+2x15+pen.");
    return;
  }
  // An assertion, because the lines below reach through the result, which holds a format only
  // after a successful parse.
  ASSERT_TRUE(parse);
  EXPECT_EQ(parse->Name(), c.name);
  EXPECT_EQ(parse->Periods(), c.periods);
  EXPECT_EQ(parse->HasPenalties(), c.penalties);
}

// Each period starts where the one before it ends: 2x40+2x10 runs 0, 40, 80, 90, 100. Short names
// depend on the number of regular periods, Q1 to Q4 for four and 1st, 2nd, 3rd for fewer, while
// both extra periods are ET. The grammar is strict: no spaces, capitals or leading zeros, extra
// time in exactly two periods, and pen once and last. The very long number must be refused like
// any other above 4.
INSTANTIATE_TEST_SUITE_P(
    Texts, FormatText,
    ::testing::Values(
        FormatCase{"2x45", "2x45", {{"Time 1", "1st", {0, 45}}, {"Time 2", "2nd", {45, 90}}}},
        FormatCase{"2x40+2x10", "2x40+2x10",
                   {{"Time 1", "1st", {0, 40}},
                    {"Time 2", "2nd", {40, 80}},
                    {"Extra 1", "ET", {80, 90}},
                    {"Extra 2", "ET", {90, 100}}}},
        FormatCase{"2x30+pen", "2x30+pen", {{"Time 1", "1st", {0, 30}}, {"Time 2", "2nd", {30, 60}}}, true},
        FormatCase{"4x10",
                   "4x10",
                   {{"Time 1", "Q1", {0, 10}}, {"Time 2", "Q2", {10, 20}}, {"Time 3", "Q3", {20, 30}},
                    {"Time 4", "Q4", {30, 40}}}},
        FormatCase{"3x20",
                   "3x20",
                   {{"Time 1", "1st", {0, 20}}, {"Time 2", "2nd", {20, 40}}, {"Time 3", "3rd", {40, 60}}}},
        FormatCase{"1x60+2x1+pen", "1x60+2x1+pen",
                   {{"Time 1", "1st", {0, 60}}, {"Extra 1", "ET", {60, 61}}, {"Extra 2", "ET", {61, 62}}},
                   true},
        FormatCase{"", nullptr, {}}, FormatCase{"2x", nullptr, {}}, FormatCase{"0x45", nullptr, {}},
        FormatCase{"5x10", nullptr, {}}, FormatCase{"2x0", nullptr, {}}, FormatCase{"2x61", nullptr, {}},
        FormatCase{"2x045", nullptr, {}}, FormatCase{"02x45", nullptr, {}}, FormatCase{"2X45", nullptr, {}},
        FormatCase{" 2x45", nullptr, {}}, FormatCase{"2x45 ", nullptr, {}}, FormatCase{"2x45+", nullptr, {}},
        FormatCase{"2x45+1x15", nullptr, {}}, FormatCase{"2x45+3x15", nullptr, {}},
        FormatCase{"2x45+2x15+", nullptr, {}}, FormatCase{"2x45+2x61", nullptr, {}},
        FormatCase{"2x45+pen+2x15", nullptr, {}}, FormatCase{"2x45+pens", nullptr, {}},
        FormatCase{"2x45+PEN", nullptr, {}}, FormatCase{"2x45+2x15+pen+pen", nullptr, {}},
        FormatCase{"99999999999x45", nullptr, {}}));

// Two halves, two extra periods and the shoot-out take the numbers 1 to 5, and 0 is the entry for
// no time.
TEST(FormatPeriods, NumberTheBoxEntriesWithTheShootoutLast) {
  const MatchFormat format = *MatchFormat::Parse("2x40+2x10+pen");
  EXPECT_EQ(format.LastPeriod(), 5);
  EXPECT_EQ(format.PenaltiesPeriod(), 5);
  const std::vector<std::string> entries{"No time", "Time 1", "Time 2", "Extra 1", "Extra 2", "Penalties"};
  for (Period period = 0; period <= format.LastPeriod(); ++period) {
    EXPECT_EQ(format.EntryName(period), entries.at(static_cast<std::size_t>(period)));
  }
  EXPECT_EQ(format.ShortName(4), "ET");
  EXPECT_EQ(format.ShortName(5), "Pens");
  EXPECT_TRUE(format.IsShootout(5));
  EXPECT_FALSE(format.IsShootout(4));
  EXPECT_FALSE(format.IsRunning(6));
  // The shoot-out stands where the last period ends.
  EXPECT_EQ(format.Row(5), (PeriodSpec{100, 100}));

  const MatchFormat standard = MatchFormat::Standard();
  EXPECT_EQ(standard.Name(), "2x45");
  EXPECT_EQ(standard.LastPeriod(), 2);
  // Here 0 means that the format has no shoot-out. It is also the number for no period, so
  // comparing a period with this value alone would take an idle match for a shoot-out; the last
  // check guards against that.
  EXPECT_EQ(standard.PenaltiesPeriod(), 0);
  EXPECT_FALSE(standard.IsShootout(0));
}

// A cup tie with halves of 40 and extra time of 10: every text follows the format's rows.
class CupTie : public ::testing::Test {
 protected:
  // Declared as a member so that the format is in force for the whole body of each test.
  test::ScopedFormat m_format{"2x40+2x10+pen"};
};

struct CupCase {
  const char* what;
  Period period;
  LocalTicks now;
  const char* face;
  // In order: both scores, match seconds, overtime seconds and additional minutes. At 40:00 +
  // 01:23.4 that is 1 0 2400 83 3.
  const char* report;
  const char* broadcast;
};

// Every row uses the same start, so only the period's row moves the result. At 15:40:05 the second
// half stands at 40:00 plus 40:05, five seconds past its end of 80. In the shoot-out time stands
// still: 30 minutes after the start the report still gives 6000 s, minute 100.
TEST_F(CupTie, ClockReportAndMinuteFollowThePeriodsRows) {
  const LocalTicks kickOff = OnMatchDay(15, 0, 0);
  const std::vector<CupCase> cases{
      {"first half at its end", 1, OnMatchDay(15, 40, 0), "40:00.0", "1 0 2400 0 3", "40'"},
      {"first half in overtime", 1, OnMatchDay(15, 41, 23, 400), "40:00 + 01:23.4", "1 0 2400 83 3", "40+2'"},
      {"second half kick-off", 2, kickOff, "40:00.0", "1 0 2400 0 3", "41'"},
      {"second half overtime", 2, OnMatchDay(15, 40, 5), "80:00 + 00:05.0", "1 0 4800 5 3", "80+1'"},
      {"first period of extra time", 3, OnMatchDay(15, 4, 30), "84:30.0", "1 0 5070 0 3", "85'"},
      {"second period of extra time in overtime", 4, OnMatchDay(15, 11, 0), "100:00 + 01:00.0", "1 0 6000 60 3",
       "100+2'"},
      {"shoot-out: the match stands at the last end minute", 5, OnMatchDay(15, 30, 0), "Pens 0-0", "1 0 6000 0 3",
       "100'"},
  };
  for (const CupCase& c : cases) {
    MatchState state{.period = c.period, .start = kickOff, .score1 = 1, .additionalMinutes = 3};
    if (c.period == 5) state.shootout.begun = true;
    EXPECT_EQ(FaceText(state, c.now), c.face) << c.what;
    EXPECT_EQ(StateText(state, c.now), c.report) << c.what;
    EXPECT_EQ(BroadcastMinute({state, c.now}), c.broadcast) << c.what;
  }
}

TEST_F(CupTie, MatchJsonNamesThePeriodAndCarriesTheFormatAndTheShootout) {
  MatchState state{.period = 5, .start = OnMatchDay(17, 0, 0), .score1 = 1, .score2 = 1};
  // Kicks are stored in one list in the order taken, each with its team. The feed splits them by
  // team, which gives two scored against one missed and team 2 next.
  state.shootout = {true, {{1, KickResult::kScored}, {2, KickResult::kMissed}, {1, KickResult::kScored}}};
  const std::string json = MatchJson({state, OnMatchDay(17, 3, 0)});
  EXPECT_NE(json.find(R"("clock":"Pens 2-0","broadcast":"100'",)"), std::string::npos) << json;
  // Three minutes have passed since the start, but a shoot-out adds none of them to the 100
  // minutes played. Its goals stay out of the score too, which remains 1 - 1 below.
  EXPECT_NE(json.find(R"("matchSeconds":6000,"overtimeSeconds":0,)"), std::string::npos) << json;
  const std::string tail =
      R"(,"periodName":"Penalties","format":{"name":"2x40+2x10+pen","periods":[)"
      R"({"name":"Time 1","short":"1st","startMinute":0,"endMinute":40},)"
      R"({"name":"Time 2","short":"2nd","startMinute":40,"endMinute":80},)"
      R"({"name":"Extra 1","short":"ET","startMinute":80,"endMinute":90},)"
      R"({"name":"Extra 2","short":"ET","startMinute":90,"endMinute":100}],"penalties":true},)"
      R"("shootout":{"kicks1":["scored","scored"],"kicks2":["missed"],"goals1":2,"goals2":0,"next":2,)"
      R"("decided":false,"winner":0,"first":1},"teams":null,)" NO_LINEUPS_JSON R"(,"scoreText":"1 - 1","short1":"","short2":"",)"
      R"("additionalShown":0,"phase":"playing","break":null,"finish":null,)" ZERO_STATISTICS_JSON R"(,"events":[]})";
  // Without this check a shorter text would make the subtraction below wrap around, and substr
  // would throw instead of showing the difference.
  ASSERT_GE(json.size(), tail.size());
  EXPECT_EQ(json.substr(json.size() - tail.size()), tail);
}

// The state is left at period 0 with one kick recorded. The kicks depend on the stored shoot-out
// and the name on the period, so the result can stay on screen after the period is closed.
TEST_F(CupTie, AShootoutKeptAfterThePeriodEndsStaysInTheFeedWithoutAPeriodName) {
  MatchState state;
  state.shootout = {true, {{2, KickResult::kMissed}}};
  const std::string json = MatchJson({state, OnMatchDay(17, 3, 0)});
  EXPECT_NE(json.find(R"("periodName":"",)"), std::string::npos) << json;
  EXPECT_NE(json.find(R"("shootout":{"kicks1":[],"kicks2":["missed"],"goals1":0,"goals2":0,"next":1,)"),
            std::string::npos)
      << json;
}

}  // namespace
}  // namespace velmarch
