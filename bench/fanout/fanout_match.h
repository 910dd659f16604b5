// The match both fan-out senders publish: the publication's number as the first score and, when
// asked, events recorded before the run and one more card with each publication.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "match_events.h"
#include "match_state.h"

namespace velmarch::bench {

// What a sender is told on its command line: fanout_server [EVENTS [record]].
struct FanoutSettings {
  int recordedEvents = 0;
  bool recordEachPublication = false;
};

// The settings a sender's command line gives.
inline FanoutSettings SettingsFrom(int argc, char** argv) {
  FanoutSettings settings;
  if (argc > 1) settings.recordedEvents = std::stoi(argv[1]);
  settings.recordEachPublication = argc > 2 && std::string(argv[2]) == "record";
  return settings;
}

// One event of a long match: goals, cards and substitutions in turn, with squad numbers and names.
inline MatchEvent EventNumbered(int n) {
  const int team = 1 + n % 2;
  const std::string minute = std::to_string(1 + n * 2 % 90) + "'";
  const EventPlayer player{2 + n % 20, "P. Player" + std::to_string(n)};
  switch (n % 4) {
    case 0: return {.type = EventType::kGoal, .team = team, .minute = minute, .player = player};
    case 1: return {.type = EventType::kYellow, .team = team, .minute = minute, .player = player};
    case 2: return {.type = EventType::kSubstitution, .team = team, .minute = minute, .player = player,
                    .playerOn = {30 + n % 20, "S. Sub" + std::to_string(n)}};
    default: return {.type = EventType::kRed, .team = team, .minute = minute, .player = player, .secondYellow = true};
  }
}

// The match of publication number (0 before the first), as the console would publish it: a new
// events object only when a card was recorded, the previous one kept otherwise.
class FanoutMatch {
 public:
  FanoutMatch(FanoutSettings settings, LocalTicks start) : m_settings(settings), m_state{1, start, 0, 0, 0} {
    if (settings.recordedEvents == 0 && !settings.recordEachPublication) return;
    for (int n = 0; n < settings.recordedEvents; ++n) {
      // Past the bound on cards and substitutions a long match goes on with goals, as a real one may.
      MatchEvent event = EventNumbered(n);
      if (RecordEvent(m_events, event)) continue;
      RecordEvent(m_events, {.type = EventType::kGoal, .team = event.team, .minute = event.minute, .player = event.player});
    }
    m_state.events = std::make_shared<const MatchEvents>(m_events);
  }
  // Moves to the next publication and returns its state.
  const MatchState& Next() {
    ++m_revision;
    m_state.score1 = static_cast<std::int32_t>(m_revision);
    if (m_settings.recordEachPublication) {
      RecordEvent(m_events, {.type = EventType::kYellow, .team = 2, .minute = "50'", .player = {4, "B. Back"}});
      m_state.events = std::make_shared<const MatchEvents>(m_events);
    }
    return m_state;
  }
  const MatchState& State() const { return m_state; }
  std::uint64_t Revision() const { return m_revision; }

 private:
  FanoutSettings m_settings;
  MatchState m_state;
  MatchEvents m_events;
  std::uint64_t m_revision = 0;
};

}  // namespace velmarch::bench
