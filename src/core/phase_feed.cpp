/*
 * Writes the phase, the break and the finish as JSON members, all from one PhaseOf result.
 * AppendPhaseMembers adds them to an object the caller has opened and will close; PhaseJson does
 * both itself. Members that do not apply are written as null, so the keys stay the same in each
 * phase.
 */
#include "phase_feed.h"

#include <optional>

#include "json_writing.h"
#include "match_feed.h"
#include "match_phase.h"

namespace velmarch {

// The offset is local minus UTC, so subtracting it gives UTC: 15:47 at +01:00 is 14:47.
LocalTicks UtcNow(const MatchSnapshot& snapshot) { return snapshot.now - snapshot.nowUtcOffset; }

void AppendPhaseMembers(std::string& out, const MatchSnapshot& snapshot) {
  const MatchPhase phase = PhaseOf(snapshot.state);
  AppendName(out, "phase");
  AppendJsonString(out, PhaseName(phase.phase));
  AppendName(out, "break");
  if (phase.phase != Phase::kBreak) {
    out += "null";
  } else {
    const std::optional<std::string> endsAt =
        phase.endsAt ? OffsetInstantText(*phase.endsAt, phase.endsAtUtcOffset) : std::nullopt;
    // Its own object: AppendName's comma goes before every member but an object's first.
    std::string members = "{";
    AppendName(members, "next");
    AppendJsonString(members, ActiveFormat().EntryName(phase.next));
    AppendName(members, "nextPeriod");
    AppendNumber(members, phase.next);
    AppendName(members, "halfTime");
    members += phase.halfTime ? "true" : "false";
    AppendName(members, "endsAt");
    members += endsAt ? '"' + *endsAt + '"' : "null";
    AppendName(members, "remainingMs");
    // Tests the text and not phase.endsAt, so that the two members are null together even when the
    // instant could not be written.
    if (endsAt) {
      AppendNumber(members, BreakRemainingMs(phase, UtcNow(snapshot)));
    } else {
      members += "null";
    }
    out += members + '}';
  }
  AppendName(out, "finish");
  // The finish is named only at full time; before that a reader gets null, not a provisional
  // value.
  if (phase.phase == Phase::kFullTime) {
    AppendJsonString(out, FinishName(phase.finish));
  } else {
    out += "null";
  }
}

std::string PhaseJson(const MatchSnapshot& snapshot) {
  std::string json = "{";
  AppendPhaseMembers(json, snapshot);
  return json + '}';
}

}  // namespace velmarch
