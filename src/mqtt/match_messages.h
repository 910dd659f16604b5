// The retained messages that describe one match under its topic prefix.
#pragma once

#include <string>
#include <vector>

#include "match_state_source.h"

namespace velmarch {

struct MqttMessage {
  std::string topic;
  std::string payload;

  friend bool operator==(const MqttMessage&, const MqttMessage&) = default;
};

inline constexpr const char* kStatusOnline = "online";
inline constexpr const char* kStatusOffline = "offline";

// PREFIX/match, the /match.json document, PREFIX/state, the five-number report, and
// PREFIX/shootout, the shoot-out's record (null until it has begun), all of the one snapshot.
std::vector<MqttMessage> MatchMessages(const std::string& prefix, const MatchSnapshot& snapshot);

// PREFIX/status with "online" or "offline".
MqttMessage StatusMessage(const std::string& prefix, bool online);

}  // namespace velmarch
