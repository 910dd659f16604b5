/*
 * Looks up, changes and writes out the per-team counters, all by their place in kStatistics. A
 * caller turns a name into an index with StatisticNamed and hands it to ChangeStatistic, which
 * checks everything before it writes.
 */
#include "match_statistics.h"

#include "json_writing.h"
#include "match_teams.h"

namespace velmarch {

std::optional<std::size_t> StatisticNamed(std::string_view name) {
  for (std::size_t i = 0; i < kStatistics.size(); ++i) {
    if (kStatistics[i].name == name) return i;
  }
  return std::nullopt;
}

Result<void> ChangeStatistic(MatchStatistics& statistics, int team, std::size_t index, bool add, std::int64_t value) {
  // Both checks come before Value, whose at() throws for a team or index out of range.
  if (team != 1 && team != 2) return Refusal{"The team must be 1 or 2."};
  if (index >= kStatistics.size()) return Refusal{"Unknown statistic."};
  std::int32_t& counter = statistics.Value(team, index);
  // Compared without adding, so that no value, however large, can overflow.
  const bool fits = add ? value >= -std::int64_t{counter} && value <= std::int64_t{kHighestStatistic} - counter
                        : value >= 0 && value <= kHighestStatistic;
  // With the counter at 998, adding 1 passes and adding 2 is refused; adding -998 brings it to 0.
  if (!fits) {
    return Refusal{std::string(kStatistics[index].label) + " must stay between 0 and " +
                   std::to_string(kHighestStatistic) + "."};
  }
  counter = static_cast<std::int32_t>(add ? counter + value : value);
  return Passed();
}

std::string StatisticsJson(const MatchStatistics& statistics) {
  std::string json = "{";
  for (const int team : {1, 2}) {
    AppendName(json, TeamKey(team));
    // Built in a string of its own, so that its first member gets no comma from the teams before
    // it.
    std::string counters = "{";
    for (std::size_t i = 0; i < kStatistics.size(); ++i) {
      AppendName(counters, kStatistics[i].name);
      AppendNumber(counters, statistics.Value(team, i));
    }
    json += counters + '}';
  }
  return json + '}';
}

}  // namespace velmarch
