// The periods a match has played, as the report and the result read them: each one's kick-off, its
// end, the score at its end and the additional minutes announced while it ran.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "match_format.h"
#include "match_state.h"

namespace velmarch {

// Both teams' goals at one moment.
struct Score {
  std::int32_t first = 0;
  std::int32_t second = 0;

  friend bool operator==(const Score&, const Score&) = default;
};

// One period played, in the order played; a period started again is one row, its latest start.
struct PlayedPeriod {
  Period period = 0;
  LocalTicks kickOff = 0;
  LocalTicks kickOffUtcOffset = 0;
  // Whether it runs now; an ended period has its end when the match knows it.
  bool running = false;
  std::optional<LocalTicks> end = {};
  LocalTicks endUtcOffset = 0;
  // The score when it ended; none while it runs.
  std::optional<Score> scoreAtEnd = {};
  // The additional minutes announced while it ran, where the match knows them.
  std::optional<std::int32_t> additionalMinutes = {};

  friend bool operator==(const PlayedPeriod&, const PlayedPeriod&) = default;
};

// The periods the state has played, from its period log. A row the log has not ended (a journal
// kept before the log had ends) is read as well as it can be: ended unless it runs, the latest
// one's score the match's, an earlier one's the goals up to its end minute ("45+2'" is in Time 1,
// "46'" in Time 2), its additional minutes those the state still shows for it.
std::vector<PlayedPeriod> PlayedPeriods(const MatchState& state);

// The score at the end of period, once it has ended; none before.
std::optional<Score> ScoreAtEndOf(const std::vector<PlayedPeriod>& played, Period period);

// Whether period is one of the active format's extra-time periods.
bool IsExtraTimePeriod(Period period);

// Whether one of the format's extra-time periods has kicked off.
bool PlayedExtraTime(const std::vector<PlayedPeriod>& played);

}  // namespace velmarch
