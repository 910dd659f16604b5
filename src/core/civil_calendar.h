// Conversions between calendar fields and LocalTicks on the proleptic Gregorian calendar, with C++20 chrono.
#pragma once

#include <optional>

#include "local_time.h"

namespace velmarch::civil {

// Composes calendar fields into ticks; empty when a field is out of range or the date does not exist.
std::optional<LocalTicks> ComposeTicks(const CalendarFields& fields);

// Splits ticks into calendar fields with the day of the week; empty outside kFirstYear..kLastYear.
std::optional<CalendarFields> SplitTicks(LocalTicks ticks);

}  // namespace velmarch::civil
