// A clock for tests that shows what the test sets; the server thread may read it too.
#pragma once

#include <atomic>

#include "local_time.h"

namespace velmarch::test {

class ManualClock {
 public:
  void Set(LocalTicks now) { m_now = now; }
  NowSource Source() {
    return [this] { return m_now.load(); };
  }

 private:
  std::atomic<LocalTicks> m_now{0};
};

}  // namespace velmarch::test
