// A client that asks for /state as fast as it can on a thread of its own, for tests of what a
// server does to its clients while it goes away.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>

#include "loopback_http.h"

namespace velmarch::test {

class StatePoller {
 public:
  explicit StatePoller(std::uint16_t port) : m_thread([this, port] { Poll(port); }) {}
  ~StatePoller() { Stop(); }
  StatePoller(const StatePoller&) = delete;
  StatePoller& operator=(const StatePoller&) = delete;

  // Ends the polling and joins its thread.
  void Stop() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
  }
  // Complete replies so far, and those among them that were not a five-number report.
  int Answered() const { return m_answered; }
  int Malformed() const { return m_malformed; }

 private:
  void Poll(std::uint16_t port) {
    while (!m_stop) {
      if (auto body = GetBody(port, "/state")) {
        ++m_answered;
        if (std::count(body->begin(), body->end(), ' ') != 4) ++m_malformed;
      }
    }
  }

  std::atomic<bool> m_stop{false};
  std::atomic<int> m_answered{0};
  std::atomic<int> m_malformed{0};
  std::thread m_thread;
};

}  // namespace velmarch::test
