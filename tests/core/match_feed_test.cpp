/*
 * Pins the documents sent to consumers of the match state: the JSON object, its vMix form, the
 * broadcast minute and instants written with a UTC offset. Most tests are tables of fixed
 * snapshots, each a match state paired with a current instant, so no result depends on the real
 * clock. The JSON table serves two tests, since the vMix text is expected to be the same object
 * with flat columns added. The last tests build the snapshot through SnapshotAt instead, which is
 * where a clock reading taken in another UTC offset is brought into line with the start.
 */
#include "match_feed.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "zero_statistics_json.h"
#include "local_instant.h"
#include "no_lineups_json.h"

namespace velmarch {
namespace {

using test::At;
using test::OnMatchDay;

// The format member of every document of the standard match: two halves of 45 minutes.
#define STANDARD_FORMAT_JSON                                                                          \
  R"("format":{"name":"2x45","periods":[{"name":"Time 1","short":"1st","startMinute":0,"endMinute":45},)" \
  R"({"name":"Time 2","short":"2nd","startMinute":45,"endMinute":90}],"penalties":false})"

const LocalTicks kKickOff = OnMatchDay(15, 0, 0);

// An hour after the first kick-off, yet a period started here opens at minute 45. The position is
// the period's start minute plus the time since its own start, so the length of the interval does
// not matter.
const LocalTicks kSecondHalf = OnMatchDay(16, 0, 0);

// A snapshot of a running period with no goals and no additional minutes.
MatchSnapshot Running(Period period, LocalTicks start, LocalTicks now) { return {{period, start, 0, 0, 0}, now}; }

// The minute is expected as finished text with its apostrophe; the empty text stands for no
// period.
struct MinuteCase {
  const char* what;
  MatchSnapshot snapshot;
  const char* minute;
};

// Names each row by what it shows in test output.
void PrintTo(const MinuteCase& c, std::ostream* out) { *out << c.what; }

class BroadcastForm : public ::testing::TestWithParam<MinuteCase> {};

// The minute is taken from the rounded face rather than the raw time, so that a viewer who sees
// both never finds them in disagreement about which minute has begun.
TEST_P(BroadcastForm, ShowsTheStartedMinuteAsTheFaceRoundsIt) {
  const MinuteCase& c = GetParam();
  EXPECT_EQ(BroadcastMinute(c.snapshot), c.minute) << c.what;
}

// The minute is the one that has begun, the face's whole minutes plus one: 12:34.6 gives 13', and
// 59.951 s, shown as 01:00.0, gives 2'. At the end a face of 45:00.0 stays 45', and from 1 ms over
// a new count starts at 45+1', so 45:00 + 02:00.0 gives 45+3'. Before the start the minute does
// not count down: the first half gives 0' once the face has a sign, and the second gives 45' for
// 44:59.9, 35:00.0 and -00:01.0 alike.
INSTANTIATE_TEST_SUITE_P(
    Edges, BroadcastForm,
    ::testing::Values(
        MinuteCase{"no period", {{0, kKickOff, 1, 2, 3}, OnMatchDay(15, 12, 0)}, ""},
        MinuteCase{"kick-off", Running(1, kKickOff, kKickOff), "1'"},
        MinuteCase{"00:59.9", Running(1, kKickOff, OnMatchDay(15, 0, 59, 950)), "1'"},
        MinuteCase{"59.951 s shows 01:00.0", Running(1, kKickOff, OnMatchDay(15, 0, 59, 951)), "2'"},
        MinuteCase{"12:34.6", Running(1, kKickOff, OnMatchDay(15, 12, 34, 567)), "13'"},
        MinuteCase{"44:59.9", Running(1, kKickOff, OnMatchDay(15, 44, 59, 950)), "45'"},
        MinuteCase{"44:59.951 shows 45:00.0", Running(1, kKickOff, OnMatchDay(15, 44, 59, 951)), "45'"},
        MinuteCase{"exactly 45:00.0", Running(1, kKickOff, OnMatchDay(15, 45, 0)), "45'"},
        MinuteCase{"1 ms over shows 45:00 + 00:00.0", Running(1, kKickOff, OnMatchDay(15, 45, 0, 1)), "45+1'"},
        MinuteCase{"one second over", Running(1, kKickOff, OnMatchDay(15, 45, 1)), "45+1'"},
        MinuteCase{"45:00 + 00:59.9", Running(1, kKickOff, OnMatchDay(15, 45, 59, 950)), "45+1'"},
        MinuteCase{"45:00 + 01:00.0", Running(1, kKickOff, OnMatchDay(15, 46, 0)), "45+2'"},
        MinuteCase{"45:00 + 01:59.9", Running(1, kKickOff, OnMatchDay(15, 46, 59, 950)), "45+2'"},
        MinuteCase{"45:00 + 02:00.0", Running(1, kKickOff, OnMatchDay(15, 47, 0)), "45+3'"},
        MinuteCase{"a day of overtime", Running(1, kKickOff, At(2026, 5, 17, 15, 0, 0)), "45+1396'"},
        MinuteCase{"start 10 s ahead", Running(1, OnMatchDay(15, 0, 10), kKickOff), "0'"},
        MinuteCase{"start 1 ms ahead shows 00:00.0", Running(1, kKickOff, OnMatchDay(14, 59, 59, 999)), "1'"},
        MinuteCase{"start 2 ms ahead shows -00:00.0", Running(1, kKickOff, OnMatchDay(14, 59, 59, 998)), "0'"},
        MinuteCase{"second half kick-off", Running(2, kSecondHalf, kSecondHalf), "46'"},
        MinuteCase{"89:59.9", Running(2, kSecondHalf, OnMatchDay(16, 44, 59, 950)), "90'"},
        MinuteCase{"exactly 90:00.0", Running(2, kSecondHalf, OnMatchDay(16, 45, 0)), "90'"},
        MinuteCase{"second half 1 ms over", Running(2, kSecondHalf, OnMatchDay(16, 45, 0, 1)), "90+1'"},
        MinuteCase{"second half one second over", Running(2, kSecondHalf, OnMatchDay(16, 45, 1)), "90+1'"},
        MinuteCase{"second half 90:00 + 03:02.6", Running(2, kSecondHalf, OnMatchDay(16, 48, 2, 600)), "90+4'"},
        MinuteCase{"second half, start 10 min ahead shows 35:00.0", Running(2, kSecondHalf, OnMatchDay(15, 50, 0)),
                   "45'"},
        MinuteCase{"second half, start 0.1 s ahead shows 44:59.9",
                   Running(2, kSecondHalf, OnMatchDay(15, 59, 59, 900)), "45'"},
        MinuteCase{"second half, start 2 ms ahead still shows 45:00.0",
                   Running(2, kSecondHalf, OnMatchDay(15, 59, 59, 998)), "46'"},
        MinuteCase{"second half, start over 45 min ahead shows -00:01.0",
                   Running(2, kSecondHalf, OnMatchDay(15, 14, 59)), "45'"}));

// One team's counters as vMix columns while nothing has been counted.
#define ZERO_VMIX_COLUMNS(team)                                                                        \
  R"("shots)" team R"(":0,"shotsOnTarget)" team R"(":0,"corners)" team R"(":0,"fouls)" team R"(":0,)" \
  R"("offsides)" team R"(":0,"saves)" team R"(":0)"

struct JsonCase {
  const char* what;
  MatchSnapshot snapshot;
  // The complete expected object. The vMix test cuts off its last character, so the text must end
  // with the closing brace and nothing after it.
  const char* json;
};

// Names each row by what it shows in test output.
void PrintTo(const JsonCase& c, std::ostream* out) { *out << c.what; }

// Both tests below run for every row, so a new row checks the plain and the vMix form together.
class MatchFeed : public ::testing::TestWithParam<JsonCase> {};

// The text is compared as a whole, so a new, moved or renamed member fails every row. The shared
// macros hold the parts that are the same in all of them.
TEST_P(MatchFeed, WritesEveryFieldInOrder) {
  const JsonCase& c = GetParam();
  EXPECT_EQ(MatchJson(c.snapshot), c.json) << c.what;
}

TEST_P(MatchFeed, VmixFormIsTheObjectWithFlatColumnsAlone) {
  const JsonCase& c = GetParam();
  // Copied into a string because the row holds a plain character pointer, which has neither size
  // nor substr.
  const std::string json = c.json;
  // Dropping the closing brace reopens the object, the flat columns follow, and the final brace
  // and bracket close it as the single element of an array. The macro pastes the team number into
  // each key, as in shots1 and shots2, by joining adjacent literals. The rows set no teams, events
  // or break, so names, colours and the last three columns are empty and the counters are zero.
  EXPECT_EQ(VmixJson(c.snapshot),
            "[" + json.substr(0, json.size() - 1) +
                R"(,"name1":"","colour1":"","textColour1":"",)" ZERO_VMIX_COLUMNS("1")
                R"(,"name2":"","colour2":"","textColour2":"",)" ZERO_VMIX_COLUMNS("2")
                R"(,)"
                R"("latestGoal":"","phaseLine":"","breakCountdown":""}])")
      << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    PeriodStates, MatchFeed,
    ::testing::Values(
        JsonCase{"no period: nulls where a period is needed, start kept but not shown",
                 {{0, kKickOff, 3, 0, 2}, OnMatchDay(15, 12, 34, 567)},
                 R"({"schema":2,"period":0,"running":false,"score1":3,"score2":0,"matchSeconds":0,)"
                 R"("overtimeSeconds":0,"additionalMinutes":2,"clock":"---","broadcast":"","start":null,)"
                 R"("now":"2026-05-16T15:12:34.567","elapsedMs":null,"startMinute":null,"endMinute":null,)"
                 R"("startWithOffset":null,"nowWithOffset":"2026-05-16T15:12:34.567+00:00","periodName":"",)"
                 STANDARD_FORMAT_JSON
                 R"(,"shootout":null,"teams":null,)" NO_LINEUPS_JSON R"(,"scoreText":"3 - 0","short1":"","short2":"",)"
                 R"("additionalShown":0,"phase":"before","break":null,"finish":null,)" ZERO_STATISTICS_JSON R"(,"events":[]})"},
        JsonCase{"first period running: report rounds to 755 s while the face shows 12:34.6",
                 {{1, kKickOff, 2, 1, 0}, OnMatchDay(15, 12, 34, 567)},
                 R"({"schema":2,"period":1,"running":true,"score1":2,"score2":1,"matchSeconds":755,)"
                 R"("overtimeSeconds":0,"additionalMinutes":0,"clock":"12:34.6","broadcast":"13'",)"
                 R"("start":"2026-05-16T15:00:00.000","now":"2026-05-16T15:12:34.567","elapsedMs":754567,)"
                 R"("startMinute":0,"endMinute":45,)"
                 R"("startWithOffset":"2026-05-16T15:00:00.000+00:00",)"
                 R"("nowWithOffset":"2026-05-16T15:12:34.567+00:00","periodName":"Time 1",)"
                 STANDARD_FORMAT_JSON
                 R"(,"shootout":null,"teams":null,)" NO_LINEUPS_JSON R"(,"scoreText":"2 - 1","short1":"","short2":"",)"
                 R"("additionalShown":0,"phase":"playing","break":null,"finish":null,)" ZERO_STATISTICS_JSON R"(,"events":[]})"},
        JsonCase{"start ahead: negative face, report and elapsed time",
                 {{1, OnMatchDay(15, 0, 10), 0, 0, 0}, kKickOff},
                 R"({"schema":2,"period":1,"running":true,"score1":0,"score2":0,"matchSeconds":-9,)"
                 R"("overtimeSeconds":0,"additionalMinutes":0,"clock":"-00:10.0","broadcast":"0'",)"
                 R"("start":"2026-05-16T15:00:10.000","now":"2026-05-16T15:00:00.000","elapsedMs":-10000,)"
                 R"("startMinute":0,"endMinute":45,)"
                 R"("startWithOffset":"2026-05-16T15:00:10.000+00:00",)"
                 R"("nowWithOffset":"2026-05-16T15:00:00.000+00:00","periodName":"Time 1",)"
                 STANDARD_FORMAT_JSON
                 R"(,"shootout":null,"teams":null,)" NO_LINEUPS_JSON R"(,"scoreText":"0 - 0","short1":"","short2":"",)"
                 R"("additionalShown":0,"phase":"playing","break":null,"finish":null,)" ZERO_STATISTICS_JSON R"(,"events":[]})"},
        JsonCase{"second period overtime with additional minutes announced in it",
                 {{2, OnMatchDay(20, 47, 10), 2, 1, 4, 0, 2}, OnMatchDay(21, 35, 12, 600)},
                 R"({"schema":2,"period":2,"running":true,"score1":2,"score2":1,"matchSeconds":5400,)"
                 R"("overtimeSeconds":183,"additionalMinutes":4,"clock":"90:00 + 03:02.6","broadcast":"90+4'",)"
                 R"("start":"2026-05-16T20:47:10.000","now":"2026-05-16T21:35:12.600","elapsedMs":2882600,)"
                 R"("startMinute":45,"endMinute":90,)"
                 R"("startWithOffset":"2026-05-16T20:47:10.000+00:00",)"
                 R"("nowWithOffset":"2026-05-16T21:35:12.600+00:00","periodName":"Time 2",)"
                 STANDARD_FORMAT_JSON
                 R"(,"shootout":null,"teams":null,)" NO_LINEUPS_JSON R"(,"scoreText":"2 - 1","short1":"","short2":"",)"
                 R"("additionalShown":4,"phase":"playing","break":null,"finish":null,)" ZERO_STATISTICS_JSON R"(,"events":[]})"},
        JsonCase{"1 ms over the end: the report has no overtime yet, the face and broadcast do",
                 {{1, kKickOff, 0, 0, 0}, OnMatchDay(15, 45, 0, 1)},
                 R"({"schema":2,"period":1,"running":true,"score1":0,"score2":0,"matchSeconds":2700,)"
                 R"("overtimeSeconds":0,"additionalMinutes":0,"clock":"45:00 + 00:00.0","broadcast":"45+1'",)"
                 R"("start":"2026-05-16T15:00:00.000","now":"2026-05-16T15:45:00.001","elapsedMs":2700001,)"
                 R"("startMinute":0,"endMinute":45,)"
                 R"("startWithOffset":"2026-05-16T15:00:00.000+00:00",)"
                 R"("nowWithOffset":"2026-05-16T15:45:00.001+00:00","periodName":"Time 1",)"
                 STANDARD_FORMAT_JSON
                 R"(,"shootout":null,"teams":null,)" NO_LINEUPS_JSON R"(,"scoreText":"0 - 0","short1":"","short2":"",)"
                 R"("additionalShown":0,"phase":"playing","break":null,"finish":null,)" ZERO_STATISTICS_JSON R"(,"events":[]})"},
        JsonCase{"instants without a four-digit year are null, the clock still runs",
                 {{1, At(9999, 12, 31, 23, 0, 0), 0, 0, 0}, At(10000, 1, 1, 0, 0, 0)},
                 R"({"schema":2,"period":1,"running":true,"score1":0,"score2":0,"matchSeconds":2700,)"
                 R"("overtimeSeconds":900,"additionalMinutes":0,"clock":"45:00 + 15:00.0","broadcast":"45+16'",)"
                 R"("start":"9999-12-31T23:00:00.000","now":null,"elapsedMs":3600000,)"
                 R"("startMinute":0,"endMinute":45,)"
                 R"("startWithOffset":"9999-12-31T23:00:00.000+00:00","nowWithOffset":null,"periodName":"Time 1",)"
                 STANDARD_FORMAT_JSON
                 R"(,"shootout":null,"teams":null,)" NO_LINEUPS_JSON R"(,"scoreText":"0 - 0","short1":"","short2":"",)"
                 R"("additionalShown":0,"phase":"playing","break":null,"finish":null,)" ZERO_STATISTICS_JSON R"(,"events":[]})"},
        JsonCase{"instant before 1601 is null", {{0, 0, 0, 0, 0}, -1},
                 R"({"schema":2,"period":0,"running":false,"score1":0,"score2":0,"matchSeconds":0,)"
                 R"("overtimeSeconds":0,"additionalMinutes":0,"clock":"---","broadcast":"","start":null,)"
                 R"("now":null,"elapsedMs":null,"startMinute":null,"endMinute":null,)"
                 R"("startWithOffset":null,"nowWithOffset":null,"periodName":"",)"
                 STANDARD_FORMAT_JSON
                 R"(,"shootout":null,"teams":null,)" NO_LINEUPS_JSON R"(,"scoreText":"0 - 0","short1":"","short2":"",)"
                 R"("additionalShown":0,"phase":"before","break":null,"finish":null,)" ZERO_STATISTICS_JSON R"(,"events":[]})"}));

// The page extrapolates the face from elapsedMs; these spans sit on the face's rounding edges.
struct ElapsedCase {
  // Shown as the row's name in test output; it takes no part in the check.
  const char* what;
  LocalTicks start;
  LocalTicks now;
  // Kept as text, sign included, because it is searched for in the JSON as written.
  const char* elapsed;
};

// Names each row by what it shows in test output.
void PrintTo(const ElapsedCase& c, std::ostream* out) { *out << c.what; }

class ElapsedTime : public ::testing::TestWithParam<ElapsedCase> {};

// Searches for one member instead of comparing the whole object, so these rows do not change when
// other members are added.
TEST_P(ElapsedTime, IsTheSpanInMilliseconds) {
  const ElapsedCase& c = GetParam();
  const std::string json = MatchJson({{1, c.start, 0, 0, 0}, c.now});
  // The key in front and the comma behind make the match exact: an expected 1 matches neither -1
  // nor 10.
  EXPECT_NE(json.find(std::string(R"("elapsedMs":)") + c.elapsed + ","), std::string::npos) << json;
}

// A millisecond has 10,000 ticks, so 5,000 is exactly half. Halves go to the lower number on both
// sides of zero: 5,000 ticks after the start give 0 and 5,001 give 1, while 5,000 before give -1
// and 4,999 before give 0. Rounding halves towards zero would change the row at -5,000.
INSTANTIATE_TEST_SUITE_P(
    Spans, ElapsedTime,
    ::testing::Values(ElapsedCase{"zero", kKickOff, kKickOff, "0"},
                      ElapsedCase{"1 ms before the start", kKickOff, kKickOff - kTicksPerMillisecond, "-1"},
                      ElapsedCase{"2 ms before the start", kKickOff, kKickOff - 2 * kTicksPerMillisecond, "-2"},
                      ElapsedCase{"half a millisecond after rounds down", kKickOff, kKickOff + 5'000, "0"},
                      ElapsedCase{"just over half a millisecond after", kKickOff, kKickOff + 5'001, "1"},
                      ElapsedCase{"half a millisecond before rounds down", kKickOff, kKickOff - 5'000, "-1"},
                      ElapsedCase{"just under half a millisecond before", kKickOff, kKickOff - 4'999, "0"}));

// Offsets from UTC are held in ticks like the instants, so that the two can be added directly.
constexpr LocalTicks kHour = 3600 * kTicksPerSecond;

struct OffsetCase {
  const char* what;
  LocalTicks instant;
  LocalTicks utcOffset;
  // Empty when the instant cannot be written with a four-digit year; the JSON has null in that
  // place.
  std::optional<std::string> text;
};

// Names each row by what it shows in test output.
void PrintTo(const OffsetCase& c, std::ostream* out) { *out << c.what; }

class InstantWithOffset : public ::testing::TestWithParam<OffsetCase> {};

// The instant is local time already. The offset is only written behind it and does not shift the
// digits: 15:00 stays 15:00 with +05:45 as with -03:30.
TEST_P(InstantWithOffset, WritesTheOffsetInHoursAndMinutes) {
  const OffsetCase& c = GetParam();
  EXPECT_EQ(OffsetInstantText(c.instant, c.utcOffset), c.text);
}

// The offsets with a half hour and with 45 minutes show that minutes are written and not cut to
// whole hours. The negative one shows that the sign stands once, in front of the hours: minus
// three and a half hours is -03:30.
INSTANTIATE_TEST_SUITE_P(
    Offsets, InstantWithOffset,
    ::testing::Values(
        OffsetCase{"winter time", At(2026, 10, 25, 2, 0, 0, 108), kHour, "2026-10-25T02:00:00.108+01:00"},
        OffsetCase{"UTC", kKickOff, 0, "2026-05-16T15:00:00.000+00:00"},
        OffsetCase{"behind UTC by a half hour", kKickOff, -(3 * kHour + kHour / 2), "2026-05-16T15:00:00.000-03:30"},
        OffsetCase{"ahead by 5:45", kKickOff, 5 * kHour + 45 * 60 * kTicksPerSecond, "2026-05-16T15:00:00.000+05:45"},
        OffsetCase{"no four-digit year", At(10000, 1, 1, 0, 0, 0), kHour, std::nullopt}));

// Regression: around the autumn change "now" read earlier than "start", and neither said which of
// the two 02:59 it meant.
TEST(MatchFeedAcrossAChange, NowStaysInTheStartsOffsetAndEachInstantSaysItsOwn) {
  // In UTC the start is 00:59:01.700 and the reading below is 01:00:01.700, one minute later.
  // Subtracting the wall clock times would give minus 59 minutes instead, so the offset of the
  // start has to be kept in the state.
  const MatchState state{.period = 1, .start = At(2026, 10, 25, 2, 59, 1, 700), .startUtcOffset = 2 * kHour};
  // A minute later the wall clock has gone back to winter time.
  const MatchSnapshot snapshot = SnapshotAt(state, ClockReading{At(2026, 10, 25, 2, 0, 1, 700), kHour, 0});

  // The current instant is moved into the start's offset by the hour between +02:00 and +01:00, so
  // 02:00:01.700 becomes 03:00:01.700. Both texts then carry +02:00, their difference is the 60000
  // ms of elapsedMs, and the face and broadcast minute follow from the same span.
  EXPECT_EQ(MatchJson(snapshot),
            R"({"schema":2,"period":1,"running":true,"score1":0,"score2":0,"matchSeconds":60,)"
            R"("overtimeSeconds":0,"additionalMinutes":0,"clock":"01:00.0","broadcast":"2'",)"
            R"("start":"2026-10-25T02:59:01.700","now":"2026-10-25T03:00:01.700","elapsedMs":60000,)"
            R"("startMinute":0,"endMinute":45,"startWithOffset":"2026-10-25T02:59:01.700+02:00",)"
            R"("nowWithOffset":"2026-10-25T03:00:01.700+02:00","periodName":"Time 1",)"
                 STANDARD_FORMAT_JSON
                 R"(,"shootout":null,"teams":null,)" NO_LINEUPS_JSON R"(,"scoreText":"0 - 0","short1":"","short2":"",)"
                 R"("additionalShown":0,"phase":"playing","break":null,"finish":null,)" ZERO_STATISTICS_JSON R"(,"events":[]})");
}

// A start and its offset can remain in the state when no period runs. They must not pull the
// current time out of the zone in force.
TEST(MatchFeedAcrossAChange, WithNoPeriodNowIsTheWallClock) {
  const MatchSnapshot snapshot =
      SnapshotAt(MatchState{.start = At(2026, 10, 25, 2, 59, 1, 700), .startUtcOffset = 2 * kHour},
                 ClockReading{At(2026, 10, 25, 2, 0, 1, 700), kHour, 0});
  const std::string json = MatchJson(snapshot);
  // The reading goes through unchanged; moved into the start's offset it would say 03:00:01.700.
  EXPECT_NE(json.find(R"("now":"2026-10-25T02:00:01.700",)"), std::string::npos) << json;
  // The offset is that of the reading, +01:00, and not the +02:00 left with the old start.
  EXPECT_NE(json.find(R"("nowWithOffset":"2026-10-25T02:00:01.700+01:00",)"), std::string::npos) << json;
}

}  // namespace
}  // namespace velmarch
