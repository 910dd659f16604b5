// Hands the newest match from the UI thread to the publishing thread without waiting on the network.
#pragma once

#include <mutex>
#include <optional>

#include "match_state.h"
#include "wake_channel.h"

namespace velmarch {

// Only the newest match counts: an offer replaces one the publishing thread has not taken yet.
class MatchHandOver {
 public:
  MatchHandOver() = default;
  MatchHandOver(const MatchHandOver&) = delete;
  MatchHandOver& operator=(const MatchHandOver&) = delete;

  // Called on the UI thread: copies the match under the lock and wakes the publishing thread.
  void Offer(const MatchState& match);
  // Asks the publishing thread to say goodbye and end.
  void RequestStop();

  struct Taken {
    std::optional<MatchState> match;
    bool stop = false;
  };
  // What has been handed over since the last call; called on the publishing thread.
  Taken Take();
  // Raised while something waits to be taken; the publishing thread waits on it.
  WakeChannel& Channel();

 private:
  std::mutex m_mutex;
  Taken m_pending;
  WakeChannel m_channel;
};

}  // namespace velmarch
