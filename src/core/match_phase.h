// Where the match stands between its periods: before kick-off, playing, at a break (with the period
// it leads to and when it ends) or at full time, as the Laws and the format say; and the breaks'
// lengths that --break sets.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "local_time.h"
#include "match_format.h"
#include "match_state.h"

namespace velmarch {

// The lengths of the breaks, in minutes: half-time (between regular periods), before extra time,
// and the short ones between the extra-time periods and before the shoot-out.
struct BreakLengths {
  static constexpr int kShortest = 1;
  static constexpr int kLongest = 60;

  int halfTime = 15;
  int beforeExtraTime = 5;
  int shortBreak = 1;

  friend bool operator==(const BreakLengths&, const BreakLengths&) = default;
};

// The lengths, or the sentence that says why a text is none.
struct BreakLengthsParse {
  std::optional<BreakLengths> lengths;
  std::string error;
};

// Reads --break: "MINUTES" (the half-time interval; the other breaks keep theirs) or
// "HALF,EXTRA,SHORT", each a whole number of minutes from 1 to 60.
BreakLengthsParse ParseBreakLengths(std::string_view text);

// The lengths every part of the program reads: set once at start, before any thread reads them.
const BreakLengths& ActiveBreaks();
// Makes lengths the active ones; only while no other thread runs (at start, or in a test's set-up).
void UseBreaks(BreakLengths lengths);

enum class Phase { kBefore, kPlaying, kBreak, kFullTime };
// How a match at full time was decided.
enum class Finish { kRegularTime, kExtraTime, kPenalties };

struct MatchPhase {
  Phase phase = Phase::kBefore;
  // At a break: the period it leads to, whether it is the half-time interval (the middle of an
  // even number of regular periods), and when it ends, in the UTC offset the period before it
  // ended in; no end where the log has no end of that period (a journal kept before it had one).
  Period next = 0;
  bool halfTime = false;
  std::optional<LocalTicks> endsAt = {};
  LocalTicks endsAtUtcOffset = 0;
  // At full time.
  Finish finish = Finish::kRegularTime;

  friend bool operator==(const MatchPhase&, const MatchPhase&) = default;
};

// The phase of a match in a format with those breaks. A period that runs is play, a decided
// shoot-out full time; with none running, the latest period of the log and the score say what
// comes next: the next regular period, extra time or the shoot-out while level, else full time.
MatchPhase PhaseOf(const MatchFormat& format, const BreakLengths& breaks, const MatchState& state);
// The same in the active format with the active breaks.
MatchPhase PhaseOf(const MatchState& state);

// "before", "playing", "break", "fullTime", as the feeds write a phase.
std::string_view PhaseName(Phase phase);
// "regularTime", "extraTime", "penalties", as the feeds write a finish.
std::string_view FinishName(Finish finish);

// The milliseconds left of a break at nowUtc (ticks since 1601-01-01 UTC), a part of one counting
// as a whole, never below 0; 0 without an end.
std::int64_t BreakRemainingMs(const MatchPhase& phase, LocalTicks nowUtc);

// A countdown as the desk and the scorebug show it: "14:32", the seconds rounded up.
std::string CountdownText(std::int64_t remainingMs);

// The desk's line under the scores: "Half-time: 14:32 to Time 2", "Break: 00:45 to Penalties",
// "Full time"; empty before kick-off and during play.
std::string PhaseLine(const MatchPhase& phase, LocalTicks nowUtc);

}  // namespace velmarch
