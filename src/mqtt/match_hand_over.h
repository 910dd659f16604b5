// Hands the newest match from the UI thread to the publishing thread without waiting on the network.
#pragma once

#include <mutex>
#include <optional>

#include "match_state.h"

namespace velmarch {

// Only the newest match counts: an offer replaces one the publishing thread has not taken yet.
class MatchHandOver {
 public:
  MatchHandOver();
  ~MatchHandOver();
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
  // Readable while something waits to be taken; for the publishing thread's poll.
  int WakeDescriptor() const;

 private:
  // Makes the wake descriptor readable.
  void Wake();

  std::mutex m_mutex;
  Taken m_pending;
  int m_pipe[2] = {-1, -1};
};

}  // namespace velmarch
