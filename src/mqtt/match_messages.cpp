/*
 * Turns a match snapshot, a change in its event list or the connection's status into MQTT topics
 * and payloads; nothing is sent from here.
 */
#include "match_messages.h"

#include "event_feed.h"
#include "match_feed.h"
#include "match_state.h"
#include "phase_feed.h"

namespace velmarch {

std::vector<MqttMessage> MatchMessages(const std::string& prefix, const MatchSnapshot& snapshot) {
  // Each entry leaves out the third field, so MqttMessage's default makes it retained.
  return {{prefix + "/match", MatchStreamJson(snapshot)},
          {prefix + "/state", StateText(snapshot.state, snapshot.now)},
          {prefix + "/shootout", ShootoutJson(snapshot.state.shootout)},
          {prefix + "/phase", PhaseJson(snapshot)},
          {prefix + "/teams", TeamsJson(TeamsOf(snapshot.state))},
          {prefix + "/events", EventsJson(EventsOf(snapshot.state))},
          {prefix + "/statistics", StatisticsJson(snapshot.state.statistics)}};
}

std::vector<MqttMessage> NewEventMessages(const std::string& prefix, const MatchEvents& before,
                                          const MatchEvents& after) {
  std::vector<MqttMessage> messages;
  for (const EventChange& change : EventChanges(before, after)) {
    // Two recorded events and one edit give two messages; with nothing recorded the list stays
    // empty.
    if (change.kind != EventChangeKind::kRecorded) continue;
    // Without the explicit false the broker would keep the last event and hand it to later
    // subscribers.
    messages.push_back({prefix + "/event", EventJson(change.event), false});
  }
  return messages;
}

MqttMessage StatusMessage(const std::string& prefix, bool online) {
  // Retained by default, so a late subscriber still learns the last status.
  return {prefix + "/status", online ? kStatusOnline : kStatusOffline};
}

}  // namespace velmarch
