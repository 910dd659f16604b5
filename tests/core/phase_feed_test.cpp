// The phase as the feeds write it: /match.json's and the event stream's members, MQTT's phase
// topic and the vMix columns.
#include "zero_statistics_json.h"
#include "phase_feed.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "local_instant.h"
#include "match_feed.h"
#include "match_phase.h"
#include "scoped_format.h"

namespace velmarch {
namespace {

using test::OnMatchDay;
using test::ScopedFormat;

constexpr LocalTicks kHour = 3600 * kTicksPerSecond;

// A match whose log has ended periods 1 to last at 15:47:10 +01:00 (each an hour after the one
// before), the score given.
MatchState AfterPeriods(Period last, int score1, int score2) {
  MatchEvents events;
  for (Period period = 1; period <= last; ++period) {
    const LocalTicks end = OnMatchDay(15, 47, 10) - (last - period) * kHour;
    RecordKickOff(events, period, end - 45 * 60 * kTicksPerSecond, kHour);
    RecordPeriodEnd(events, end, kHour, score1, score2);
  }
  MatchState state{.score1 = score1, .score2 = score2};
  state.events = std::make_shared<const MatchEvents>(events);
  return state;
}

// The snapshot of state at local time now in +01:00.
MatchSnapshot At(const MatchState& state, LocalTicks now) { return {state, now, kHour}; }

TEST(PhaseFeed, WritesTheBreakWithItsEndInItsOffsetAndTheTimeLeft) {
  const MatchState halfTime = AfterPeriods(1, 1, 0);
  EXPECT_EQ(PhaseJson(At(halfTime, OnMatchDay(15, 47, 38))),
            R"({"phase":"break","break":{"next":"Time 2","nextPeriod":2,"halfTime":true,)"
            R"("endsAt":"2026-05-16T16:02:10.000+01:00","remainingMs":872000},"finish":null})");
  // Once over, the break stays until the next period starts, with nothing left of it.
  EXPECT_NE(PhaseJson(At(halfTime, OnMatchDay(16, 30, 0))).find(R"("remainingMs":0})"), std::string::npos);
  // A log kept before it had ends: the break without a countdown.
  MatchEvents old;
  RecordKickOff(old, 1, OnMatchDay(15, 0, 0), kHour);
  MatchState restored{};
  restored.events = std::make_shared<const MatchEvents>(old);
  EXPECT_EQ(PhaseJson(At(restored, OnMatchDay(15, 50, 0))),
            R"({"phase":"break","break":{"next":"Time 2","nextPeriod":2,"halfTime":true,)"
            R"("endsAt":null,"remainingMs":null},"finish":null})");
}

TEST(PhaseFeed, SaysHowAFinishedMatchWasDecided) {
  const ScopedFormat format("2x45+2x15+pen");
  EXPECT_EQ(PhaseJson(At(MatchState{}, OnMatchDay(14, 0, 0))), R"({"phase":"before","break":null,"finish":null})");
  EXPECT_EQ(PhaseJson(At(MatchState{.period = 1, .start = OnMatchDay(15, 0, 0)}, OnMatchDay(15, 1, 0))),
            R"({"phase":"playing","break":null,"finish":null})");
  EXPECT_EQ(PhaseJson(At(AfterPeriods(2, 2, 1), OnMatchDay(16, 0, 0))),
            R"({"phase":"fullTime","break":null,"finish":"regularTime"})");
  EXPECT_EQ(PhaseJson(At(AfterPeriods(4, 2, 1), OnMatchDay(16, 0, 0))),
            R"({"phase":"fullTime","break":null,"finish":"extraTime"})");
  MatchState shootout = AfterPeriods(4, 1, 1);
  shootout.period = 5;
  shootout.shootout.begun = true;
  for (int round = 0; round < 3; ++round) {
    shootout.shootout.kicks.push_back({1, KickResult::kScored});
    shootout.shootout.kicks.push_back({2, KickResult::kMissed});
  }
  EXPECT_EQ(PhaseJson(At(shootout, OnMatchDay(16, 0, 0))), R"({"phase":"fullTime","break":null,"finish":"penalties"})");
  // The match document carries the same members before its events, and its clock is still "---".
  const std::string match = MatchJson(At(AfterPeriods(2, 1, 1), OnMatchDay(15, 48, 10)));
  EXPECT_NE(match.find(R"("clock":"---")"), std::string::npos) << match;
  EXPECT_NE(match.find(R"("phase":"break","break":{"next":"Extra 1","nextPeriod":3,"halfTime":false,)"
                       R"("endsAt":"2026-05-16T15:52:10.000+01:00","remainingMs":240000},"finish":null,)" ZERO_STATISTICS_JSON R"(,"events":)"),
            std::string::npos)
      << match;
}

TEST(PhaseFeed, VmixHasTheDesksLineAndTheCountdownAsColumns) {
  const std::string atBreak = VmixJson(At(AfterPeriods(1, 0, 0), OnMatchDay(15, 47, 38)));
  EXPECT_TRUE(atBreak.ends_with(R"("phaseLine":"Half-time: 14:32 to Time 2","breakCountdown":"14:32"}])")) << atBreak;
  const std::string over = VmixJson(At(AfterPeriods(2, 0, 1), OnMatchDay(15, 47, 38)));
  EXPECT_TRUE(over.ends_with(R"("phaseLine":"Full time","breakCountdown":""}])")) << over;
}

}  // namespace
}  // namespace velmarch
