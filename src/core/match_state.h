// The match record shared with the server thread, and the five-number state report made from it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "local_time.h"
#include "match_clock.h"
#include "match_events.h"
#include "match_statistics.h"
#include "match_teams.h"
#include "shootout.h"

namespace velmarch {

// The highest values of the counted fields; each runs from 0. The dialog's fields and the journal
// both take them from here, so a value one of them accepts the other can hold.
inline constexpr std::int32_t kHighestScore = 999;
inline constexpr std::int32_t kHighestAdditionalMinutes = 99;

// What the dialog publishes for the server thread; every field is zero until first published.
struct MatchState {
  Period period = 0;
  LocalTicks start = 0;
  std::int32_t score1 = 0;
  std::int32_t score2 = 0;
  std::int32_t additionalMinutes = 0;
  // The UTC offset in force at start (local minus UTC, ticks). A running period's "now" is composed
  // in it, so a daylight-saving change while it runs does not move its clock.
  LocalTicks startUtcOffset = 0;
  // The period the additional minutes were announced in, 0 for none: graphics show them only while
  // that period runs, so the minutes of Time 1 are not on air at the break or in Time 2. Every
  // period start and end clears it.
  Period additionalPeriod = 0;
  // The penalty shoot-out: none until the format's shoot-out period first starts; kept when the
  // period ends, so the result stays in the feeds, and dropped when a period with a clock starts.
  Shootout shootout = {};
  // The teams and the events, null while none are set up or recorded. Shared and never changed once
  // published, so that copying the state for each report costs no more than before.
  std::shared_ptr<const MatchTeams> teams = nullptr;
  std::shared_ptr<const MatchEvents> events = nullptr;
  // The counters per team, all 0 until the control API counts them.
  MatchStatistics statistics = {};

  friend bool operator==(const MatchState&, const MatchState&) = default;
};

// The state's teams and events, empty ones for null.
const MatchTeams& TeamsOf(const MatchState& state);
const MatchEvents& EventsOf(const MatchState& state);

// The match time of the state report in whole seconds, held at the end minute, and the seconds
// beyond it; both 0 while no period runs. During the shoot-out the match stands at the last
// period's end minute.
struct ReportSeconds {
  std::int64_t match = 0;
  std::int64_t overtime = 0;
};

ReportSeconds ComputeReportSeconds(const MatchState& state, LocalTicks now);

// The additional minutes graphics show: the minutes announced, while the period they were
// announced in runs; 0 at a break and in every later period until the next announcement.
std::int32_t AdditionalShown(const MatchState& state);

// The clock face of the match at now: ClockText's, or during the shoot-out its score, "Pens 4-3",
// with the winner named by the teams once decided; UTF-8, as the teams' names are.
std::string FaceText(const MatchState& state, LocalTicks now);
// The same of a period started at start with its shoot-out, without a whole state to copy.
std::string FaceText(Period period, LocalTicks start, const Shootout& shootout, const MatchTeams& teams,
                     LocalTicks now);

// The report "score1 score2 matchSeconds overtimeSeconds additionalMinutes": single spaces, no line end.
std::string StateText(const MatchState& state, LocalTicks now);

}  // namespace velmarch
