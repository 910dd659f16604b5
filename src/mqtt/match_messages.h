// The messages that describe one match under its topic prefix.
#pragma once

#include <string>
#include <vector>

#include "match_events.h"
#include "match_state_source.h"

namespace velmarch {

struct MqttMessage {
  std::string topic;
  std::string payload;
  // Kept by the broker for subscribers that come later; a message about a moment is not.
  bool retained = true;

  friend bool operator==(const MqttMessage&, const MqttMessage&) = default;
};

inline constexpr const char* kStatusOnline = "online";
inline constexpr const char* kStatusOffline = "offline";

// The retained messages of one snapshot: PREFIX/match, the /match.json document without its events,
// PREFIX/state, the five-number report, PREFIX/shootout, the shoot-out's record (null until it has
// begun), PREFIX/phase, the phase with the break's next period and countdown (PhaseJson), PREFIX/teams, the teams (null until set up), PREFIX/events, the whole list of events, and
// PREFIX/statistics, each team's counters ({"home": {...}, "away": {...}}, StatisticsJson).
std::vector<MqttMessage> MatchMessages(const std::string& prefix, const MatchSnapshot& snapshot);

// One PREFIX/event message, not retained, for each event recorded between two versions of the list,
// in the order recorded. Edits and deletions show only in PREFIX/events: a subscriber that shows
// each new event once has nothing to take back.
std::vector<MqttMessage> NewEventMessages(const std::string& prefix, const MatchEvents& before,
                                          const MatchEvents& after);

// PREFIX/status with "online" or "offline".
MqttMessage StatusMessage(const std::string& prefix, bool online);

}  // namespace velmarch
