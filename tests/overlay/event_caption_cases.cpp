// Prints, for events of every kind and mark, the program's caption of each beside its feed object:
// "caption<TAB>json" a line, so that the page's own captions can be checked against them.
#include <cstdio>
#include <vector>

#include "event_feed.h"

int main() {
  using namespace velmarch;
  const EventPlayer striker{9, "A. Striker"};
  const std::vector<MatchEvent> events = {
      {.type = EventType::kGoal, .minute = "46'", .player = striker},
      {.type = EventType::kGoal, .team = 2, .minute = "90+4'", .player = {10, ""}},
      {.type = EventType::kGoal, .minute = "3'", .player = {0, "<b>&\" Ünal"}},
      {.type = EventType::kGoal, .minute = "12'", .ownGoal = true},
      {.type = EventType::kGoal, .player = striker},
      {.type = EventType::kGoal, .minute = "30'", .player = {10, ""}, .penalty = true},
      {.type = EventType::kGoal, .minute = "31'", .player = striker, .ownGoal = true, .penalty = true},
      {.type = EventType::kYellow, .team = 2, .minute = "23'", .player = {4, "B. Back"}},
      {.type = EventType::kYellow, .minute = "105+1'"},
      {.type = EventType::kRed, .minute = "80'", .player = {0, "\xF0\x9F\x98\x80 Emoji"}},
      {.type = EventType::kRed, .minute = "85'", .player = {6, ""}, .secondYellow = true},
      {.type = EventType::kSubstitution, .minute = "60'", .player = {7, ""}, .playerOn = {14, "D. Fresh"}},
      {.type = EventType::kSubstitution, .minute = "61'", .playerOn = {15, ""}},
      {.type = EventType::kSubstitution, .minute = "62'", .player = {0, "E. Tired"}},
      {.type = EventType::kSubstitution, .minute = "63'"},
  };
  int id = 0;
  for (MatchEvent event : events) {
    event.id = ++id;
    std::printf("%s\t%s\n", EventCaption(event).c_str(), EventJson(event).c_str());
  }
}
