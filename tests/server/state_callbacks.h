// Callbacks that stand in for the dialog in server tests.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

#include "match_state.h"
#include "remote_control_callback.h"

namespace velmarch::testing {

// Reports a state the test sets, at a fixed instant, and counts the calls.
class PublishedStateCallback : public IZqRemoteControlCallback {
 public:
  std::string GetState() override {
    ++m_calls;
    std::lock_guard lock(m_mutex);
    return StateText(m_state, m_now);
  }
  // Publishes a new state, as the dialog's handlers do.
  void Publish(const MatchState& state, LocalTicks now) {
    std::lock_guard lock(m_mutex);
    m_state = state;
    m_now = now;
  }
  int Calls() const { return m_calls; }

 private:
  std::atomic<int> m_calls{0};
  std::mutex m_mutex;
  MatchState m_state;
  LocalTicks m_now = 0;
};

// Holds GetState until the test releases it, so a test can act while a reply is being built.
class HeldStateCallback : public IZqRemoteControlCallback {
 public:
  std::string GetState() override {
    std::unique_lock lock(m_mutex);
    m_entered = true;
    m_changed.notify_all();
    m_changed.wait_for(lock, kBound, [this] { return m_released; });
    m_finished = true;
    return "0 0 0 0 0";
  }
  // Waits (bounded) until the server thread is inside GetState.
  bool WaitUntilEntered() {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, kBound, [this] { return m_entered; });
  }
  void Release() {
    std::lock_guard lock(m_mutex);
    m_released = true;
    m_changed.notify_all();
  }
  bool Finished() {
    std::lock_guard lock(m_mutex);
    return m_finished;
  }

 private:
  static constexpr std::chrono::seconds kBound{10};
  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_entered = false;
  bool m_released = false;
  bool m_finished = false;
};

}  // namespace velmarch::testing
