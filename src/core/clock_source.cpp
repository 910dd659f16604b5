#include "clock_source.h"

namespace velmarch {

LocalTicks ClockSource::OffsetAtLocal(LocalTicks local, LocalTicks preferred) const {
  // An offset fits a local time when the UTC instant it names has that offset itself.
  const auto fits = [this, local](LocalTicks offset) { return m_offsetAt(local - offset) == offset; };
  if (fits(preferred)) return preferred;
  const LocalTicks ruled = m_offsetAt(local - preferred);
  return fits(ruled) ? ruled : preferred;
}

ClockSource::Reader ClockSource::ZonelessReader(NowSource now) {
  return [now = std::move(now)] {
    const LocalTicks local = now();
    return ClockReading{local, 0, local};
  };
}

}  // namespace velmarch
