// A clock for tests whose UTC offset changes as at a daylight-saving change, and whose wall clock
// can be set apart from its monotonic count; the server thread may read it too.
#pragma once

#include <atomic>
#include <utility>

#include "clock_source.h"
#include "local_instant.h"

namespace velmarch::test {

inline constexpr LocalTicks kHour = 3600 * kTicksPerSecond;

// Central European time in 2026 (the instants are UTC): summer time from 29 March 01:00 to 25 October 01:00.
inline LocalTicks BerlinOffset2026(LocalTicks utc) {
  static const LocalTicks summerFrom = At(2026, 3, 29, 1, 0, 0);
  static const LocalTicks summerUntil = At(2026, 10, 25, 1, 0, 0);
  return utc >= summerFrom && utc < summerUntil ? 2 * kHour : kHour;
}

class ZoneClock {
 public:
  // A clock in the zone the rule gives; it starts at the UTC instant 0.
  explicit ZoneClock(ClockSource::OffsetRule rule = BerlinOffset2026) : m_rule(std::move(rule)) {}

  // Lets time pass: the wall clock and the monotonic count move together.
  void Advance(LocalTicks by) {
    m_utc += by;
    m_monotonic += by;
  }
  // Puts the wall clock at a UTC instant, as time passing does.
  void SetUtc(LocalTicks utc) { Advance(utc - m_utc); }
  // Sets the wall clock by hand (or NTP steps it): the monotonic count does not move.
  void StepWallClock(LocalTicks by) { m_utc += by; }
  // The local wall-clock time the zone shows now.
  LocalTicks Local() const { return m_utc + m_rule(m_utc); }

  ClockSource Source() {
    return ClockSource(
        [this] {
          const LocalTicks utc = m_utc;
          return ClockReading{utc + m_rule(utc), m_rule(utc), m_monotonic};
        },
        m_rule);
  }

 private:
  const ClockSource::OffsetRule m_rule;
  std::atomic<LocalTicks> m_utc{0};
  std::atomic<LocalTicks> m_monotonic{0};
};

}  // namespace velmarch::test
