/*
 * Checks which phase a match is in after a given run of periods, then how break lengths are
 * parsed, counted down and put into words. Each table row becomes a real event log and match
 * state, built with the same recording functions a match uses, and PhaseOf judges it against the
 * row's format. The periods are laid out backwards from one fixed instant, so the expected end of
 * a break is that instant plus the break's minutes. Period and break ends are local times with an
 * offset, while the countdown is asked in UTC.
 */
#include "match_phase.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "local_instant.h"
#include "scoped_format.h"
#include "shootout.h"

namespace velmarch {
namespace {

using test::OnMatchDay;
using test::ScopedFormat;

// The instant the last period of a case ended at.
const LocalTicks kLastEnd = OnMatchDay(16, 47, 10);
// One hour ahead of UTC. As it is not zero, mixing up local and UTC instants would show as an
// error of an hour.
constexpr LocalTicks kOffset = LocalTicks{3600} * kTicksPerSecond;

// Rows are filled in by position, so a new field belongs at the end, or every row after it shifts.
// The fields after phase are compared only where they apply: next, halfTime and breakMinutes for a
// break, finish for full time.
struct PhaseCase {
  const char* format;
  // The periods kicked off, in order; the last of them still runs when running is set.
  std::vector<Period> played;
  bool running = false;
  int score1 = 0;
  int score2 = 0;
  // A shoot-out whose kicks decide it (3-0 after three kicks each).
  bool shootoutDecided = false;
  Phase phase = Phase::kBefore;
  Period next = 0;
  bool halfTime = false;
  int breakMinutes = 0;
  Finish finish = Finish::kRegularTime;
};

// Names each row by its format and periods in test output.
void PrintTo(const PhaseCase& c, std::ostream* out) {
  *out << c.format << " after";
  for (const Period period : c.played) *out << ' ' << period;
  *out << (c.running ? " running " : " ended ") << c.score1 << '-' << c.score2;
}

// The match a case describes: each period of the log ended an hour after it kicked off.
MatchState MatchOf(const PhaseCase& c) {
  MatchEvents events;
  // Starts one hour back for each period, so that the last one ends exactly at kLastEnd: with two
  // periods the kick-offs are two hours and one hour before it.
  LocalTicks at = kLastEnd - static_cast<LocalTicks>(c.played.size()) * 3600 * kTicksPerSecond;
  for (const Period period : c.played) {
    RecordKickOff(events, period, at, kOffset);
    at += 3600 * kTicksPerSecond;
    // The last period is recognised by its number, not its place in the list, so a running row
    // must not also hold that number earlier. The row that plays period 1 twice has ended.
    const bool stillRunning = c.running && period == c.played.back();
    // Each ended period is logged with the row's one score; the rows do not describe how the score
    // grew.
    if (!stillRunning) RecordPeriodEnd(events, at, kOffset, c.score1, c.score2);
  }
  // Period 0 means that none is running, which is the case between periods as well as before the
  // match.
  MatchState state{.period = c.running ? c.played.back() : 0, .score1 = c.score1, .score2 = c.score2};
  state.events = std::make_shared<const MatchEvents>(events);
  if (c.shootoutDecided) {
    state.shootout.begun = true;
    // At 3-0 after three kicks each, team 2 can reach only 2 with its two kicks left of five, so
    // the shoot-out is decided by the sixth kick and not before.
    for (int kick = 0; kick < 3; ++kick) {
      RecordKick(state.shootout, 1, KickResult::kScored);
      RecordKick(state.shootout, 2, KickResult::kMissed);
    }
  }
  return state;
}

class PhaseTable : public ::testing::TestWithParam<PhaseCase> {};

TEST_P(PhaseTable, FollowsTheLawsAndTheFormat) {
  const PhaseCase& c = GetParam();
  // The parsed format is used directly, so each row must give a text that Parse accepts.
  const MatchFormat format = *MatchFormat::Parse(c.format).format;
  // The three lengths differ so that the end of the break shows which of them was chosen.
  const MatchPhase phase = PhaseOf(format, BreakLengths{.halfTime = 15, .beforeExtraTime = 5, .shortBreak = 1},
                                   MatchOf(c));
  EXPECT_EQ(phase.phase, c.phase);
  if (c.phase == Phase::kBreak) {
    EXPECT_EQ(phase.next, c.next);
    EXPECT_EQ(phase.halfTime, c.halfTime);
    // For 15 minutes this is 900 seconds after the last period's end, in local time like kLastEnd
    // itself.
    EXPECT_EQ(phase.endsAt, kLastEnd + c.breakMinutes * 60 * kTicksPerSecond);
    EXPECT_EQ(phase.endsAtUtcOffset, kOffset);
  }
  if (c.phase == Phase::kFullTime) {
    EXPECT_EQ(phase.finish, c.finish);
  }
}

constexpr Phase kBefore = Phase::kBefore, kPlaying = Phase::kPlaying, kBreak = Phase::kBreak,
                kFullTime = Phase::kFullTime;
constexpr Finish kRegular = Finish::kRegularTime, kExtra = Finish::kExtraTime, kPens = Finish::kPenalties;

// The shoot-out takes the number after the last playing period: 3 in 2x45+pen, 5 in 2x45+2x15+pen.
// Once decided it means full time even while its period still runs.
INSTANTIATE_TEST_SUITE_P(
    EveryFormatShape, PhaseTable,
    ::testing::Values(
        // NxM: halves, thirds, quarters and a single period.
        PhaseCase{"2x45", {}, false, 0, 0, false, kBefore},
        PhaseCase{"2x45", {1}, true, 0, 0, false, kPlaying},
        PhaseCase{"2x45", {1}, false, 1, 0, false, kBreak, 2, true, 15},
        PhaseCase{"2x45", {1, 2}, true, 1, 1, false, kPlaying},
        PhaseCase{"2x45", {1, 2}, false, 1, 1, false, kFullTime, 0, false, 0, kRegular},
        PhaseCase{"2x45", {1, 2}, false, 2, 1, false, kFullTime, 0, false, 0, kRegular},
        PhaseCase{"3x20", {1}, false, 0, 0, false, kBreak, 2, false, 15},
        PhaseCase{"3x20", {1, 2}, false, 0, 0, false, kBreak, 3, false, 15},
        PhaseCase{"4x10", {1}, false, 0, 0, false, kBreak, 2, false, 15},
        PhaseCase{"4x10", {1, 2}, false, 0, 0, false, kBreak, 3, true, 15},
        PhaseCase{"4x10", {1, 2, 3, 4}, false, 0, 0, false, kFullTime, 0, false, 0, kRegular},
        PhaseCase{"1x60", {1}, false, 0, 0, false, kFullTime, 0, false, 0, kRegular},
        // NxM+2xE: extra time only when level after regular time; Extra 2 always follows Extra 1.
        PhaseCase{"2x45+2x15", {1, 2}, false, 1, 1, false, kBreak, 3, false, 5},
        PhaseCase{"2x45+2x15", {1, 2}, false, 2, 1, false, kFullTime, 0, false, 0, kRegular},
        PhaseCase{"2x45+2x15", {1, 2, 3}, false, 2, 1, false, kBreak, 4, false, 1},
        PhaseCase{"2x45+2x15", {1, 2, 3, 4}, false, 2, 2, false, kFullTime, 0, false, 0, kExtra},
        PhaseCase{"2x45+2x15", {1, 2, 3, 4}, false, 3, 2, false, kFullTime, 0, false, 0, kExtra},
        // NxM+pen: the shoot-out straight after regular time while level.
        PhaseCase{"2x45+pen", {1, 2}, false, 0, 0, false, kBreak, 3, false, 1},
        PhaseCase{"2x45+pen", {1, 2}, false, 1, 0, false, kFullTime, 0, false, 0, kRegular},
        PhaseCase{"2x45+pen", {1, 2, 3}, true, 0, 0, false, kPlaying},
        PhaseCase{"2x45+pen", {1, 2, 3}, true, 0, 0, true, kFullTime, 0, false, 0, kPens},
        // NxM+2xE+pen: the whole road to a shoot-out.
        PhaseCase{"2x45+2x15+pen", {1}, false, 0, 0, false, kBreak, 2, true, 15},
        PhaseCase{"2x45+2x15+pen", {1, 2}, false, 1, 1, false, kBreak, 3, false, 5},
        PhaseCase{"2x45+2x15+pen", {1, 2}, false, 0, 1, false, kFullTime, 0, false, 0, kRegular},
        PhaseCase{"2x45+2x15+pen", {1, 2, 3}, false, 1, 1, false, kBreak, 4, false, 1},
        PhaseCase{"2x45+2x15+pen", {1, 2, 3, 4}, false, 1, 1, false, kBreak, 5, false, 1},
        PhaseCase{"2x45+2x15+pen", {1, 2, 3, 4}, false, 2, 1, false, kFullTime, 0, false, 0, kExtra},
        PhaseCase{"2x45+2x15+pen", {1, 2, 3, 4, 5}, true, 1, 1, false, kPlaying},
        PhaseCase{"2x45+2x15+pen", {1, 2, 3, 4, 5}, true, 1, 1, true, kFullTime, 0, false, 0, kPens},
        PhaseCase{"2x45+2x15+pen", {1, 2, 3, 4, 5}, false, 1, 1, true, kFullTime, 0, false, 0, kPens},
        // A shoot-out stopped undecided resumes after a short break.
        PhaseCase{"2x45+2x15+pen", {1, 2, 3, 4, 5}, false, 1, 1, false, kBreak, 5, false, 1},
        // The operator may start any period at any time: the latest one started says what follows.
        PhaseCase{"2x45+2x15+pen", {2}, false, 0, 0, false, kBreak, 3, false, 5},
        PhaseCase{"2x45+2x15+pen", {1, 2, 1}, false, 0, 0, false, kBreak, 2, true, 15},
        PhaseCase{"2x45+2x15+pen", {4}, true, 0, 0, false, kPlaying}));

TEST(BreakLengthsText, TakesOneOrThreeLengthsFromOneToSixty) {
  struct Row {
    const char* text;
    std::optional<BreakLengths> lengths;
  };
  // A single number sets the half-time interval and leaves the others at 5 and 1. Two numbers are
  // refused, as are a leading zero, a space or a unit, and the twenty-digit number must be
  // refused, not wrapped into range.
  const Row rows[] = {
      {"15", BreakLengths{15, 5, 1}},        {"1", BreakLengths{1, 5, 1}},
      {"60", BreakLengths{60, 5, 1}},        {"15,5,1", BreakLengths{15, 5, 1}},
      {"10,3,2", BreakLengths{10, 3, 2}},    {"60,60,60", BreakLengths{60, 60, 60}},
      {"0", std::nullopt},                   {"61", std::nullopt},
      {"", std::nullopt},                    {"015", std::nullopt},
      {"15,5", std::nullopt},                {"15,5,1,1", std::nullopt},
      {"15,,1", std::nullopt},               {"15,5,0", std::nullopt},
      {"15,5,1,", std::nullopt},             {" 15", std::nullopt},
      {"-5", std::nullopt},                  {"15m", std::nullopt},
      {"99999999999999999999", std::nullopt},
  };
  for (const Row& row : rows) {
    const BreakLengthsParse parse = ParseBreakLengths(row.text);
    EXPECT_EQ(parse.lengths, row.lengths) << '"' << row.text << '"';
    // The error text is compared only for refused rows, and must quote the text as it was given.
    if (!row.lengths) {
      EXPECT_EQ(parse.error, "Invalid break '" + std::string(row.text) +
                                 "': give MINUTES (the half-time interval) or HALF,EXTRA,SHORT (half-time, before "
                                 "extra time, and between extra-time periods and before the shoot-out), each from 1 "
                                 "to 60, for example 15 or 15,5,1.");
    }
  }
}

// The instant of kLastEnd as UTC ticks, plus seconds.
LocalTicks UtcAfterEnd(double seconds) {
  // The seconds are scaled to ticks before the cast, so a fraction such as 27.9 is kept.
  return kLastEnd - kOffset + static_cast<LocalTicks>(seconds * static_cast<double>(kTicksPerSecond));
}

TEST(BreakCountdown, CountsDownToTheEndAndStopsAtZero) {
  const MatchPhase phase{.phase = Phase::kBreak, .next = 2, .halfTime = true,
                         .endsAt = kLastEnd + 15 * 60 * kTicksPerSecond, .endsAtUtcOffset = kOffset};
  EXPECT_EQ(BreakRemainingMs(phase, UtcAfterEnd(0)), 900'000);
  // 900 seconds less 27.9 leaves 872.1, given in milliseconds.
  EXPECT_EQ(BreakRemainingMs(phase, UtcAfterEnd(27.9)), 872'100);
  EXPECT_EQ(BreakRemainingMs(phase, UtcAfterEnd(900)), 0);
  EXPECT_EQ(BreakRemainingMs(phase, UtcAfterEnd(5000)), 0);
  // A break without a known end has nothing left to count, so it gives 0.
  EXPECT_EQ(BreakRemainingMs(MatchPhase{.phase = Phase::kBreak, .next = 2}, UtcAfterEnd(0)), 0);
  // A part of a second shows as the whole: the countdown reads 00:00 only once the break is over.
  EXPECT_EQ(CountdownText(872'100), "14:33");
  // A whole second is not rounded up: 872 seconds are 14 minutes and 32 seconds, while the extra
  // 100 ms above make it 873.
  EXPECT_EQ(CountdownText(872'000), "14:32");
  EXPECT_EQ(CountdownText(1), "00:01");
  EXPECT_EQ(CountdownText(0), "00:00");
  // Minutes run on past 59 with no hours, which covers the longest break that can be set.
  EXPECT_EQ(CountdownText(3'600'000), "60:00");
}

TEST(PhaseLineText, SaysTheBreakAndWhatFollowsOrFullTime) {
  // PhaseLine is given no format, so the one in force here must be set first; it makes period 3
  // Extra 1 and period 5 Penalties.
  const ScopedFormat format("2x45+2x15+pen");
  const LocalTicks end = kLastEnd;
  EXPECT_EQ(PhaseLine(MatchPhase{}, UtcAfterEnd(0)), "");
  EXPECT_EQ(PhaseLine(MatchPhase{.phase = Phase::kPlaying}, UtcAfterEnd(0)), "");
  EXPECT_EQ(PhaseLine(MatchPhase{.phase = Phase::kBreak, .next = 2, .halfTime = true,
                                 .endsAt = end + 15 * 60 * kTicksPerSecond, .endsAtUtcOffset = kOffset},
                      UtcAfterEnd(28)),
            "Half-time: 14:32 to Time 2");
  EXPECT_EQ(PhaseLine(MatchPhase{.phase = Phase::kBreak, .next = 5, .endsAt = end + 60 * kTicksPerSecond,
                                 .endsAtUtcOffset = kOffset},
                      UtcAfterEnd(15)),
            "Break: 00:45 to Penalties");
  // With no end set, the line names what follows and leaves out the countdown, where 00:00 would
  // wrongly say the break was over.
  EXPECT_EQ(PhaseLine(MatchPhase{.phase = Phase::kBreak, .next = 3}, UtcAfterEnd(0)), "Break before Extra 1");
  // The line is the same however the match finished; the shoot-out is not mentioned.
  EXPECT_EQ(PhaseLine(MatchPhase{.phase = Phase::kFullTime, .finish = Finish::kPenalties}, UtcAfterEnd(0)),
            "Full time");
}

}  // namespace
}  // namespace velmarch
