// The dialog's side of the server in tests: one match that the test publishes, handed out as the
// state report and as the match snapshot, at an instant the test sets or on the live clock.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

#include "local_time.h"
#include "match_state.h"
#include "match_state_source.h"
#include "remote_control_callback.h"

namespace velmarch::test {

class FakeMatch : public IZqRemoteControlCallback, public IMatchStateSource {
 public:
  std::string GetState() override {
    ++m_stateReads;
    const MatchSnapshot snapshot = Snapshot();
    return StateText(snapshot.state, snapshot.now);
  }
  MatchSnapshot GetMatchSnapshot() override {
    const MatchSnapshot snapshot = Snapshot();
    std::lock_guard lock(m_mutex);
    ++m_snapshotReads;
    m_read.notify_all();
    return snapshot;
  }

  // Publishes a new state, as the dialog's handlers do, seen at the instant now; each one is a revision.
  void Publish(const MatchState& state, LocalTicks now = 0) {
    std::lock_guard lock(m_mutex);
    m_state = state;
    m_now = now;
    ++m_revision;
  }
  // From now on every read sees the wall clock instead of a fixed instant.
  void FollowLiveClock() {
    std::lock_guard lock(m_mutex);
    m_live = true;
  }
  int StateReads() const { return m_stateReads; }
  // The publications so far, without counting as a read.
  std::uint64_t Revision() {
    std::lock_guard lock(m_mutex);
    return m_revision;
  }
  int SnapshotReads() {
    std::lock_guard lock(m_mutex);
    return m_snapshotReads;
  }
  // Waits a bounded time for the first read of the snapshot; false when none came.
  bool WaitForSnapshotRead(std::chrono::seconds bound) {
    std::unique_lock lock(m_mutex);
    return m_read.wait_for(lock, bound, [this] { return m_snapshotReads > 0; });
  }

 private:
  MatchSnapshot Snapshot() {
    std::lock_guard lock(m_mutex);
    return {m_state, m_live ? ReadLocalNow() : m_now, 0, m_revision};
  }

  std::atomic<int> m_stateReads{0};
  std::mutex m_mutex;
  std::condition_variable m_read;
  int m_snapshotReads = 0;
  MatchState m_state;
  LocalTicks m_now = 0;
  bool m_live = false;
  std::uint64_t m_revision = 0;
};

}  // namespace velmarch::test
