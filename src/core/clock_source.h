// The computer's clock as a running period reads it: the wall clock, the UTC offset in force and a
// monotonic count, so that neither a daylight-saving change nor a clock step goes unnoticed.
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include "local_time.h"

namespace velmarch {

// One reading of the computer's clocks, taken together.
struct ClockReading {
  // The local wall-clock date and time, as ReadLocalNow gives it.
  LocalTicks local = 0;
  // Local minus UTC at that instant, in ticks: +1 h in Central European winter time.
  LocalTicks utcOffset = 0;
  // A count that no setting of the clock moves; only differences of two readings mean anything.
  LocalTicks monotonic = 0;
};

// The same instant as a reading, as the wall clock of another UTC offset shows it: a running
// period's "now" composed in the offset that was in force at its start.
constexpr LocalTicks InOffset(const ClockReading& reading, LocalTicks utcOffset) {
  return reading.local - reading.utcOffset + utcOffset;
}

// The UTC offset in force at a UTC instant (ticks since 1601-01-01 UTC) in the system's time zone.
LocalTicks SystemUtcOffsetAt(LocalTicks utc);

// The system's wall clock, its UTC offset and its monotonic clock, read at one instant.
ClockReading ReadSystemClock();

class ClockSource {
 public:
  using Reader = std::function<ClockReading()>;
  using OffsetRule = std::function<LocalTicks(LocalTicks utc)>;

  // The computer's own clock and time zone.
  ClockSource() : ClockSource(ReadSystemClock, SystemUtcOffsetAt) {}
  // A clock and the offset rule of its zone; tests hand in fixed ones.
  ClockSource(Reader read, OffsetRule offsetAt) : m_read(std::move(read)), m_offsetAt(std::move(offsetAt)) {}
  // A bare wall clock (a NowSource or a lambda): a zone at offset 0 whose monotonic count follows now,
  // so the clock reads exactly as the wall clock does. Not explicit: every wall clock serves as one.
  template <typename Now>
    requires std::is_invocable_r_v<LocalTicks, Now&>
  ClockSource(Now now)
      : ClockSource(ZonelessReader(NowSource(std::move(now))), [](LocalTicks) { return LocalTicks{0}; }) {}

  // Reads the clocks once.
  ClockReading Read() const { return m_read(); }
  // The UTC offset in force at a UTC instant.
  LocalTicks OffsetAt(LocalTicks utc) const { return m_offsetAt(utc); }
  // The UTC offset in force at a local wall-clock time. Around a daylight-saving change a local time
  // may occur twice or not at all; preferred is taken whenever it fits, else the offset the zone
  // gives there, else (a time skipped by the change) preferred all the same.
  LocalTicks OffsetAtLocal(LocalTicks local, LocalTicks preferred) const;

 private:
  // Readings of a bare wall clock: offset 0 and the monotonic count equal to the wall clock.
  static Reader ZonelessReader(NowSource now);

  Reader m_read;
  OffsetRule m_offsetAt;
};

}  // namespace velmarch
