#include "match_messages.h"

#include "match_feed.h"
#include "match_state.h"

namespace velmarch {

std::vector<MqttMessage> MatchMessages(const std::string& prefix, const MatchSnapshot& snapshot) {
  return {{prefix + "/match", MatchJson(snapshot)},
          {prefix + "/state", StateText(snapshot.state, snapshot.now)},
          {prefix + "/shootout", ShootoutJson(snapshot.state.shootout)}};
}

MqttMessage StatusMessage(const std::string& prefix, bool online) {
  return {prefix + "/status", online ? kStatusOnline : kStatusOffline};
}

}  // namespace velmarch
