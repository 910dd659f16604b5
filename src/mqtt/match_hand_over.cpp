#include "match_hand_over.h"

#include <fcntl.h>
#include <unistd.h>

#include <system_error>

namespace velmarch {

MatchHandOver::MatchHandOver() {
  // Non-blocking at both ends: a full pipe already means "wake up", and the reader drains it all.
  if (::pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0) throw std::system_error(errno, std::generic_category(), "pipe2");
}

MatchHandOver::~MatchHandOver() {
  ::close(m_pipe[0]);
  ::close(m_pipe[1]);
}

void MatchHandOver::Offer(const MatchState& match) {
  {
    const std::lock_guard lock(m_mutex);
    m_pending.match = match;
  }
  Wake();
}

void MatchHandOver::RequestStop() {
  {
    const std::lock_guard lock(m_mutex);
    m_pending.stop = true;
  }
  Wake();
}

MatchHandOver::Taken MatchHandOver::Take() {
  // Drained before the copy, so an offer that comes after it leaves a byte for the next poll.
  char buffer[64];
  while (::read(m_pipe[0], buffer, sizeof buffer) > 0) {
  }
  const std::lock_guard lock(m_mutex);
  Taken taken = m_pending;
  m_pending.match.reset();
  return taken;
}

int MatchHandOver::WakeDescriptor() const { return m_pipe[0]; }

void MatchHandOver::Wake() {
  const char byte = 0;
  [[maybe_unused]] const ssize_t written = ::write(m_pipe[1], &byte, 1);
}

}  // namespace velmarch
