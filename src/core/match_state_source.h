// How the web server reads one consistent snapshot of the match for its richer feeds.
#pragma once

#include <cstdint>

#include "clock_source.h"
#include "local_time.h"
#include "match_state.h"

namespace velmarch {

// The published state and the instant it was read at, taken together.
struct MatchSnapshot {
  MatchState state;
  // While a period runs, composed in the UTC offset of its start; otherwise the wall clock.
  LocalTicks now = 0;
  // The UTC offset now is composed in.
  LocalTicks nowUtcOffset = 0;
  // How many publications the state has seen: a remote's view of the match is current while this
  // is unchanged (served as the ETag).
  std::uint64_t revision = 0;
};

// The state seen at a clock reading: a running period's now in its start's offset.
inline MatchSnapshot SnapshotAt(const MatchState& state, const ClockReading& reading) {
  if (state.period == 0) return {state, reading.local, reading.utcOffset};
  return {state, InOffset(reading, state.startUtcOffset), state.startUtcOffset};
}

class IMatchStateSource {
 public:
  virtual ~IMatchStateSource() = default;
  // Copies the published state under its lock, then reads the clock; called on the server thread.
  virtual MatchSnapshot GetMatchSnapshot() = 0;
};

}  // namespace velmarch
