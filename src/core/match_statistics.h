// The counters of the match per team (shots, corners, fouls, ...), their names and their range.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "refusal.h"

namespace velmarch {

// One counter, as the control API, the feeds and the journal name it, and as a person reads it.
struct StatisticRow {
  std::string_view name;
  std::string_view label;
};

// The counters in the order every feed, the journal and the report list them.
inline constexpr std::array<StatisticRow, 6> kStatistics{{{"shots", "Shots"},
                                                          {"shotsOnTarget", "Shots on target"},
                                                          {"corners", "Corners"},
                                                          {"fouls", "Fouls"},
                                                          {"offsides", "Offsides"},
                                                          {"saves", "Saves"}}};
// Each counter runs from 0 to this, as a score does.
inline constexpr std::int32_t kHighestStatistic = 999;

// Each team's counters, home then away, in the order of kStatistics; all 0 until counted.
struct MatchStatistics {
  std::array<std::array<std::int32_t, kStatistics.size()>, 2> teams{};

  // The counter of team (1 or 2) at index in kStatistics.
  std::int32_t Value(int team, std::size_t index) const { return teams.at(static_cast<std::size_t>(team - 1)).at(index); }
  std::int32_t& Value(int team, std::size_t index) { return teams.at(static_cast<std::size_t>(team - 1)).at(index); }

  friend bool operator==(const MatchStatistics&, const MatchStatistics&) = default;
};

// The place of the counter called name in kStatistics, none for a name no counter has.
std::optional<std::size_t> StatisticNamed(std::string_view name);

// Adds value to the counter of team at index, or sets it to value; a result outside 0 to
// kHighestStatistic is refused, never brought into range, and changes nothing.
Result<void> ChangeStatistic(MatchStatistics& statistics, int team, std::size_t index, bool add, std::int64_t value);

// {"home": {"shots": n, "shotsOnTarget": n, ...}, "away": {...}}, compact.
std::string StatisticsJson(const MatchStatistics& statistics);

}  // namespace velmarch
