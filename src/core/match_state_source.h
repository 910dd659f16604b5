// How the web server reads one consistent snapshot of the match for its richer feeds.
#pragma once

#include "local_time.h"
#include "match_state.h"

namespace velmarch {

// The published state and the instant it was read at, taken together.
struct MatchSnapshot {
  MatchState state;
  LocalTicks now = 0;
};

class IMatchStateSource {
 public:
  virtual ~IMatchStateSource() = default;
  // Copies the published state under its lock, then reads the clock; called on the server thread.
  virtual MatchSnapshot GetMatchSnapshot() = 0;
};

}  // namespace velmarch
