/*
 * Turns a match state and an instant into what the feeds print: match seconds with overtime, a
 * clock face, and the five-number report. StateText builds on ComputeReportSeconds, while both
 * FaceText forms end in the shoot-out's score or the clock text. Nothing here changes the state.
 */
#include "match_state.h"

#include <charconv>

namespace velmarch {

ReportSeconds ComputeReportSeconds(const MatchState& state, LocalTicks now) {
  if (state.period == 0) return {};
  const PeriodSpec& spec = PeriodRow(state.period);
  // Chosen before start is used, so the report stands still however long the shoot-out lasts.
  if (IsShootoutPeriod(state.period)) return {std::int64_t{spec.endMinute} * 60, 0};
  // Nearest whole second, a half going down; 64 bits so that no span of instants can wrap.
  const std::int64_t seconds = (now - state.start + 4'999'999) / kTicksPerSecond;
  const std::int64_t matchSeconds = std::int64_t{spec.startMinute} * 60 + seconds;
  const std::int64_t endSeconds = std::int64_t{spec.endMinute} * 60;
  // With an end minute of 45, 2,760 seconds become {2700, 60}; exactly 2,700 leave no overtime.
  if (matchSeconds > endSeconds) return {endSeconds, matchSeconds - endSeconds};
  return {matchSeconds, 0};
}

const MatchTeams& TeamsOf(const MatchState& state) {
  // Static, so that the reference returned for null outlives the call; otherwise it lives only as
  // long as the shared teams.
  static const MatchTeams kNone;
  return state.teams ? *state.teams : kNone;
}

const MatchEvents& EventsOf(const MatchState& state) {
  static const MatchEvents kNone;
  return state.events ? *state.events : kNone;
}

std::int32_t AdditionalShown(const MatchState& state) {
  // Period 0 is tested first because additionalPeriod is also 0 when nothing is announced, and the
  // two would match.
  return state.period != 0 && state.additionalPeriod == state.period ? state.additionalMinutes : 0;
}

std::string FaceText(const MatchState& state, LocalTicks now) {
  return FaceText(state.period, state.start, state.shootout, TeamsOf(state), now);
}

std::string FaceText(Period period, LocalTicks start, const Shootout& shootout, const MatchTeams& teams,
                     LocalTicks now) {
  if (IsShootoutPeriod(period)) return ShootoutFace(shootout, teams);
  return ClockText(period, start, now);
}

std::string StateText(const MatchState& state, LocalTicks now) {
  const ReportSeconds seconds = ComputeReportSeconds(state, now);
  // Five numbers of at most 20 characters each and four spaces.
  char text[5 * 20 + 4];
  char* const end = text + sizeof text;
  char* out = text;
  for (const std::int64_t value : {std::int64_t{state.score1}, std::int64_t{state.score2}, seconds.match,
                                   seconds.overtime, std::int64_t{state.additionalMinutes}}) {
    if (out != text) *out++ = ' ';
    out = std::to_chars(out, end, value).ptr;
  }
  return std::string(text, out);
}

}  // namespace velmarch
