/*
 * Rebuilds the list of played periods from the kick-off log, filling gaps from the state and the
 * goal events. The other queries take that finished list, so a caller needs to build it only once
 * for several questions.
 */
#include "played_periods.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace velmarch {
namespace {

// The whole minute an event minute starts with: 45 of "45+2'"; none for an event without one.
std::optional<int> MinuteNumber(std::string_view minute) {
  int number = 0;
  // Parsing stops at the first character that is no digit, so the "+2'" of stoppage time is
  // ignored.
  const auto [end, error] = std::from_chars(minute.data(), minute.data() + minute.size(), number);
  if (error != std::errc() || end == minute.data()) return std::nullopt;
  return number;
}

// The goals recorded up to the end of period: those whose minute is not past its end minute.
Score GoalsUpTo(const MatchEvents& events, Period period) {
  const std::int32_t endMinute = ActiveFormat().Row(period).endMinute;
  Score score;
  for (const MatchEvent& event : events.events) {
    const std::optional<int> minute = MinuteNumber(event.minute);
    // With an end minute of 45, a goal at "45+2'" reads as 45 and counts, while one at "46'" does
    // not. A goal without a readable minute is left out.
    if (event.type != EventType::kGoal || !minute || *minute > endMinute) continue;
    ++(event.team == 1 ? score.first : score.second);
  }
  return score;
}

}  // namespace

std::vector<PlayedPeriod> PlayedPeriods(const MatchState& state) {
  const MatchEvents& events = EventsOf(state);
  std::vector<PlayedPeriod> played;
  for (const PeriodKickOff& row : events.kickOffs) {
    if (!ActiveFormat().IsRunning(row.period)) continue;
    // Compares addresses, so row must stay a reference into the log; a copy would never be the
    // latest.
    const bool latest = &row == &events.kickOffs.back();
    PlayedPeriod period{.period = row.period, .kickOff = row.start, .kickOffUtcOffset = row.startUtcOffset};
    // A logged end wins over the state, even if the state names the same period as running.
    if (row.end) {
      period.end = row.end;
      period.endUtcOffset = row.endUtcOffset;
      period.scoreAtEnd = Score{row.score1, row.score2};
    } else if (latest && state.period == row.period) {
      period.running = true;
    } else {
      // The match's score fits only the latest row, as later goals would be in it for an earlier
      // one.
      period.scoreAtEnd = latest ? Score{state.score1, state.score2} : GoalsUpTo(events, row.period);
    }
    // The log's own minutes come first; 0 there counts as not known, and without a match in the
    // state the field stays empty.
    if (row.additionalMinutes > 0) {
      period.additionalMinutes = row.additionalMinutes;
    } else if (state.additionalPeriod == row.period && state.additionalMinutes > 0) {
      period.additionalMinutes = state.additionalMinutes;
    }
    played.push_back(period);
  }
  return played;
}

std::optional<Score> ScoreAtEndOf(const std::vector<PlayedPeriod>& played, Period period) {
  const auto row = std::ranges::find(played, period, &PlayedPeriod::period);
  // None stands both for a period not in the list and for one still running.
  return row == played.end() ? std::nullopt : row->scoreAtEnd;
}

bool IsExtraTimePeriod(Period period) {
  const MatchFormat& format = ActiveFormat();
  // With two regular periods and four rows in the format, periods 3 and 4 qualify; 0 and anything
  // above 4 do not.
  return period > format.RegularPeriods() && period <= static_cast<Period>(format.Periods().size());
}

bool PlayedExtraTime(const std::vector<PlayedPeriod>& played) {
  return std::ranges::any_of(played, [](const PlayedPeriod& row) { return IsExtraTimePeriod(row.period); });
}

}  // namespace velmarch
