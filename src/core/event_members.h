// An event's marks as every document names them (the journal, the feeds and the control API): each
// mark once, with the field it sets and the one type of event it belongs to.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "match_events.h"

namespace velmarch {

// One mark of an event.
struct EventMarkMember {
  std::string_view name;
  bool MatchEvent::*field;
  std::optional<bool> EventMarks::*given;
  // The type of event the mark belongs to, and how a refusal says so: "a goal".
  EventType type;
  std::string_view typeText;
};

// The marks in the order the documents write them.
inline constexpr std::array<EventMarkMember, 3> kEventMarkMembers{{
    {"ownGoal", &MatchEvent::ownGoal, &EventMarks::ownGoal, EventType::kGoal, "a goal"},
    {"penalty", &MatchEvent::penalty, &EventMarks::penalty, EventType::kGoal, "a goal"},
    {"secondYellow", &MatchEvent::secondYellow, &EventMarks::secondYellow, EventType::kRed, "a red card"},
}};

}  // namespace velmarch
