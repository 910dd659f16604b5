// A state callback that holds GetState until the test releases it, so a test can act while a reply
// is being built.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

#include "remote_control_callback.h"

namespace velmarch::test {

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

}  // namespace velmarch::test
