/*
 * Works out from the match state whether play is on, a break runs or the match is over, and turns
 * the answer into names, countdowns and a line of text. PhaseOf derives the phase afresh on each
 * call from the running period, the kick-off log, the scores and the shoot-out. The break lengths
 * are the only state kept here, and no lock guards them, so UseBreaks must finish before other
 * threads read them. The countdown functions measure a break's end against the time the caller
 * passes in.
 */
#include "match_phase.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <utility>
#include <vector>

#include "shootout.h"

namespace velmarch {
namespace {

// What --break takes, for every refusal.
constexpr std::string_view kBreakForm =
    "give MINUTES (the half-time interval) or HALF,EXTRA,SHORT (half-time, before extra time, and between "
    "extra-time periods and before the shoot-out), each from 1 to 60, for example 15 or 15,5,1";

// A whole number of minutes from 1 to 60, digits only without a leading zero.
std::optional<int> BreakMinutes(std::string_view text) {
  // Refuses "0" and "05"; a minus sign gets through to from_chars, and the range check below then
  // refuses the negative value.
  if (text.empty() || text.front() == '0') return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is no digit, so without the test of end "15x"
  // would pass as 15.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < BreakLengths::kShortest || value > BreakLengths::kLongest) return std::nullopt;
  return value;
}

// Made on first use, so that no static's order of construction matters.
BreakLengths& ActiveBreaksStorage() {
  static BreakLengths lengths;
  return lengths;
}

// A break before next that lasts minutes from the end of the period before it.
MatchPhase BreakBefore(Period next, int minutes, const PeriodKickOff& before, bool halfTime = false) {
  MatchPhase phase{.phase = Phase::kBreak, .next = next, .halfTime = halfTime};
  if (before.end) {
    // The end stays in local time, like before.end, so the offset has to travel with it for
    // BreakRemainingMs to get back to UTC.
    phase.endsAt = *before.end + minutes * 60 * kTicksPerSecond;
    phase.endsAtUtcOffset = before.endUtcOffset;
  }
  return phase;
}

MatchPhase FullTime(Finish finish) { return {.phase = Phase::kFullTime, .finish = finish}; }

}  // namespace

BreakLengthsParse ParseBreakLengths(std::string_view text) {
  std::vector<int> minutes;
  std::string_view rest = text;
  bool wellFormed = true;
  while (wellFormed) {
    const std::size_t comma = rest.find(',');
    const std::optional<int> value = BreakMinutes(rest.substr(0, comma));
    // The size is tested before the value is added, so a fourth value ends the loop as malformed.
    // A trailing comma, as in "15,", leaves an empty text, which BreakMinutes refuses.
    wellFormed = value.has_value() && minutes.size() < 3;
    if (value) minutes.push_back(*value);
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  if (!wellFormed || (minutes.size() != 1 && minutes.size() != 3)) {
    return {std::nullopt, "Invalid break '" + std::string(text) + "': " + std::string(kBreakForm) + "."};
  }
  // A single value leaves the other two at their defaults: "20" gives 20, 5 and 1.
  BreakLengths lengths{.halfTime = minutes[0]};
  if (minutes.size() == 3) {
    lengths.beforeExtraTime = minutes[1];
    lengths.shortBreak = minutes[2];
  }
  return {lengths, {}};
}

const BreakLengths& ActiveBreaks() { return ActiveBreaksStorage(); }

void UseBreaks(BreakLengths lengths) { ActiveBreaksStorage() = lengths; }

MatchPhase PhaseOf(const MatchFormat& format, const BreakLengths& breaks, const MatchState& state) {
  // A shoot-out can still be the running period once it is decided, so a period other than 0 does
  // not by itself mean play.
  if (state.period != 0) {
    const bool decided = format.IsShootout(state.period) && StandingOf(state.shootout).decided;
    return decided ? FullTime(Finish::kPenalties) : MatchPhase{.phase = Phase::kPlaying};
  }
  const std::vector<PeriodKickOff>& log = EventsOf(state).kickOffs;
  if (log.empty() || !format.IsRunning(log.back().period)) return {};
  const PeriodKickOff& last = log.back();
  const Period regular = format.RegularPeriods();
  const bool level = state.score1 == state.score2;
  if (format.IsShootout(last.period)) {
    // A shoot-out stopped before its decision goes on after a short break.
    if (StandingOf(state.shootout).decided) return FullTime(Finish::kPenalties);
    return BreakBefore(last.period, breaks.shortBreak, last);
  }
  if (last.period < regular) {
    // With 4 regular periods only the break after the second is half-time, with 2 the one after
    // the first, and with 3 there is none. The length is breaks.halfTime in each case.
    const bool middle = regular % 2 == 0 && last.period == regular / 2;
    return BreakBefore(last.period + 1, breaks.halfTime, last, middle);
  }
  // Comes before the score is looked at: the second extra period follows the first even when a
  // team leads.
  if (last.period == regular + 1) return BreakBefore(last.period + 1, breaks.shortBreak, last);
  const bool afterExtraTime = last.period > regular;
  // Without the afterExtraTime test, a level score at the end of extra time would lead to yet
  // another extra period instead of the shoot-out or full time.
  if (level && !afterExtraTime && format.HasExtraTime()) {
    return BreakBefore(last.period + 1, breaks.beforeExtraTime, last);
  }
  if (level && format.HasPenalties()) return BreakBefore(format.PenaltiesPeriod(), breaks.shortBreak, last);
  return FullTime(afterExtraTime ? Finish::kExtraTime : Finish::kRegularTime);
}

MatchPhase PhaseOf(const MatchState& state) { return PhaseOf(ActiveFormat(), ActiveBreaks(), state); }

std::string_view PhaseName(Phase phase) {
  switch (phase) {
    case Phase::kBefore: return "before";
    case Phase::kPlaying: return "playing";
    case Phase::kBreak: return "break";
    case Phase::kFullTime: return "fullTime";
  }
  return "before";
}

std::string_view FinishName(Finish finish) {
  switch (finish) {
    case Finish::kRegularTime: return "regularTime";
    case Finish::kExtraTime: return "extraTime";
    case Finish::kPenalties: return "penalties";
  }
  return "regularTime";
}

std::int64_t BreakRemainingMs(const MatchPhase& phase, LocalTicks nowUtc) {
  if (phase.phase != Phase::kBreak || !phase.endsAt) return 0;
  const LocalTicks left = *phase.endsAt - phase.endsAtUtcOffset - nowUtc;
  if (left <= 0) return 0;
  // Rounds up, so a single tick left still counts as 1 ms and 0 is returned only once the end is
  // reached.
  return (left + kTicksPerMillisecond - 1) / kTicksPerMillisecond;
}

std::string CountdownText(std::int64_t remainingMs) {
  // Rounds up to whole seconds: 871001 ms gives 872 s, shown as 14:32, and 00:00 appears only when
  // nothing is left. Minutes are not carried into hours, so a full hour reads 60:00.
  const std::int64_t seconds = (std::max<std::int64_t>(remainingMs, 0) + 999) / 1000;
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(seconds / 60),
                static_cast<long long>(seconds % 60));
  return text;
}

std::string PhaseLine(const MatchPhase& phase, LocalTicks nowUtc) {
  if (phase.phase == Phase::kFullTime) return "Full time";
  if (phase.phase != Phase::kBreak) return {};
  const std::string kind = phase.halfTime ? "Half-time" : "Break";
  const std::string next = ActiveFormat().EntryName(phase.next);
  // BreakRemainingMs returns 0 without an end, which would read as a break already over, so the
  // countdown is left out.
  if (!phase.endsAt) return kind + " before " + next;
  return kind + ": " + CountdownText(BreakRemainingMs(phase, nowUtc)) + " to " + next;
}

}  // namespace velmarch
