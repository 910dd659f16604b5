#include "match_hand_over.h"

namespace velmarch {

void MatchHandOver::Offer(const MatchState& match) {
  {
    const std::lock_guard lock(m_mutex);
    m_pending.match = match;
  }
  m_channel.Raise();
}

void MatchHandOver::RequestStop() {
  {
    const std::lock_guard lock(m_mutex);
    m_pending.stop = true;
  }
  m_channel.Raise();
}

MatchHandOver::Taken MatchHandOver::Take() {
  // Drained before the copy, so an offer that comes after it leaves the channel raised for the next wait.
  m_channel.Drain();
  const std::lock_guard lock(m_mutex);
  Taken taken = m_pending;
  m_pending.match.reset();
  return taken;
}

WakeChannel& MatchHandOver::Channel() { return m_channel; }

}  // namespace velmarch
