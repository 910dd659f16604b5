/*
 * Keeps the match's list of events and its log of periods, both plain vectors in a MatchEvents
 * that the caller owns. New events take their id from lastId and go to the end, and goals put back
 * return to their place by id, so the list stays sorted by id. NumberGoals and EventChanges both
 * rely on that order. In the period log just the last row can be running, and the functions that
 * end or annotate a period touch that row alone.
 */
#include "match_events.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <utility>

namespace velmarch {
namespace {

// Indexed by the value of EventType and cast back from it, so the order must match the enum's.
constexpr std::array<std::string_view, 4> kTypeNames{"goal", "yellow", "red", "substitution"};

// The place of the goal a score taken down by 1 takes off: team's latest goal without a scorer, and
// only when every goal has one its latest goal. A -1 must not undo the scorer a spotter just named.
std::optional<std::size_t> GoalToTakeOff(const MatchEvents& events, int team) {
  std::optional<std::size_t> latest;
  for (std::size_t at = events.events.size(); at-- > 0;) {
    const MatchEvent& event = events.events[at];
    if (event.type != EventType::kGoal || event.team != team) continue;
    if (!event.player.Known()) return at;
    // The walk runs backwards, so the first goal met is the latest and stays the fallback while an
    // earlier one without a scorer is sought.
    if (!latest) latest = at;
  }
  return latest;
}

}  // namespace

std::string_view EventTypeName(EventType type) { return kTypeNames.at(static_cast<std::size_t>(type)); }

std::optional<EventType> EventTypeNamed(std::string_view name) {
  const auto found = std::ranges::find(kTypeNames, name);
  if (found == kTypeNames.end()) return std::nullopt;
  return static_cast<EventType>(found - kTypeNames.begin());
}

std::optional<std::string> MarksRefusal(EventType type, const EventMarks& marks) {
  // Tests whether the mark was given, not its value, so even a false one is refused on a card.
  if (type != EventType::kGoal && marks.ownGoal) return "\"ownGoal\" is only for a goal";
  if (type != EventType::kGoal && marks.penalty) return "\"penalty\" is only for a goal";
  if (type != EventType::kRed && marks.secondYellow) return "\"secondYellow\" is only for a red card";
  return std::nullopt;
}

int GoalCount(const MatchEvents& events, int team) {
  return static_cast<int>(std::ranges::count_if(
      events.events, [team](const MatchEvent& event) { return event.type == EventType::kGoal && event.team == team; }));
}

std::optional<int> RecordEvent(MatchEvents& events, MatchEvent event) {
  if (event.type != EventType::kGoal) {
    const auto others =
        std::ranges::count_if(events.events, [](const MatchEvent& e) { return e.type != EventType::kGoal; });
    // Checked before the id is taken, so a refused event uses none up. With 299 cards and
    // substitutions one more fits; with 300 none does.
    if (static_cast<std::size_t>(others) >= MatchEvents::kMostOtherEvents) return std::nullopt;
  }
  event.id = ++events.lastId;
  events.events.push_back(std::move(event));
  return events.lastId;
}

// The pointer leads into the vector, so adding or removing events can invalidate it.
MatchEvent* EventWithId(MatchEvents& events, int id) {
  const auto found = std::ranges::find(events.events, id, &MatchEvent::id);
  return found == events.events.end() ? nullptr : &*found;
}

const MatchEvent* EventWithId(const MatchEvents& events, int id) {
  const auto found = std::ranges::find(events.events, id, &MatchEvent::id);
  return found == events.events.end() ? nullptr : &*found;
}

bool DeleteEvent(MatchEvents& events, int id) {
  const auto found = std::ranges::find(events.events, id, &MatchEvent::id);
  if (found == events.events.end()) return false;
  // lastId stays as it is, which keeps the deleted id from being given again.
  events.events.erase(found);
  return true;
}

void NumberGoals(MatchEvents& events, int team, int score, const std::string& minute,
                 std::vector<MatchEvent>* setAside) {
  // setAside must hold goals of this team alone, since the count goes up by one for each goal
  // taken back without looking at its team.
  for (int goals = GoalCount(events, team); goals < score; ++goals) {
    if (setAside && !setAside->empty()) {
      // Back in its place by id, which keeps the list in the order recorded.
      const MatchEvent goal = std::move(setAside->back());
      setAside->pop_back();
      // Goes before the first larger id: goal 5 put back among 3, 4 and 7 lands before 7.
      events.events.insert(std::ranges::upper_bound(events.events, goal.id, {}, &MatchEvent::id), goal);
    } else {
      // The result can be ignored, as a goal is never refused.
      RecordEvent(events, {.type = EventType::kGoal, .team = team, .minute = minute});
    }
  }
  for (int goals = GoalCount(events, team); goals > score; --goals) {
    // With a score of 0 or more, this loop runs only while the team has a goal, so there is a
    // place to dereference.
    const auto latest = events.events.begin() + static_cast<std::ptrdiff_t>(*GoalToTakeOff(events, team));
    if (setAside) setAside->push_back(*latest);
    events.events.erase(latest);
  }
}

// With ids 1, 2, 3 before and 1, 3, 4 after, where 3 was altered, the result is 2 deleted, 3
// edited, 4 recorded.
std::vector<EventChange> EventChanges(const MatchEvents& before, const MatchEvents& after) {
  // Both lists are in the order of their ids, which only grow, so one walk through both pairs them.
  std::vector<EventChange> deleted;
  std::vector<EventChange> changed;
  auto old = before.events.begin();
  for (const MatchEvent& event : after.events) {
    // Old ids below the current one can no longer turn up in after, so they were deleted.
    for (; old != before.events.end() && old->id < event.id; ++old) deleted.push_back({EventChangeKind::kDeleted, *old});
    if (old == before.events.end() || old->id != event.id) {
      changed.push_back({EventChangeKind::kRecorded, event});
      continue;
    }
    if (*old != event) changed.push_back({EventChangeKind::kEdited, event});
    ++old;
  }
  for (; old != before.events.end(); ++old) deleted.push_back({EventChangeKind::kDeleted, *old});
  deleted.insert(deleted.end(), changed.begin(), changed.end());
  return deleted;
}

bool IsEventMinute(std::string_view text) {
  // Takes one to three digits at the front of text.
  const auto digits = [&text] {
    // Counts up to a fourth digit so that a longer number is refused.
    std::size_t count = 0;
    while (count < text.size() && count < 4 && text[count] >= '0' && text[count] <= '9') ++count;
    text.remove_prefix(count);
    return count >= 1 && count <= 3;
  };
  if (!digits()) return false;
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    if (!digits()) return false;
  }
  // Just the apostrophe may be left: "45+2'" shrinks to "+2'", "2'" and then "'", while "45" ends
  // empty and is refused.
  return text == "'";
}

std::vector<MatchEvent> InMinuteOrder(const std::vector<MatchEvent>& events) {
  // The minute and the stoppage minutes after it; no minute sorts after every one.
  const auto key = [](const MatchEvent& event) {
    if (!IsEventMinute(event.minute)) return std::pair{std::numeric_limits<int>::max(), 0};
    int minute = 0;
    int stoppage = 0;
    const std::string_view text = event.minute;
    const std::size_t plus = text.find('+');
    // Parsing stops at the first character that is no digit, so "45+2'" gives 45 and 2, and "45'"
    // gives 45 and 0.
    std::from_chars(text.data(), text.data() + text.size(), minute);
    if (plus != std::string_view::npos) std::from_chars(text.data() + plus + 1, text.data() + text.size(), stoppage);
    return std::pair{minute, stoppage};
  };
  std::vector<MatchEvent> ordered = events;
  // Stability keeps events with equal keys in the order recorded.
  std::ranges::stable_sort(ordered, {}, key);
  return ordered;
}

void RecordKickOff(MatchEvents& events, Period period, LocalTicks start, LocalTicks startUtcOffset) {
  // The same period still running means its start was moved, so its row is corrected in place and
  // keeps its additional minutes.
  if (!events.kickOffs.empty() && events.kickOffs.back().period == period && !events.kickOffs.back().end) {
    events.kickOffs.back().start = start;
    events.kickOffs.back().startUtcOffset = startUtcOffset;
    return;
  }
  // An ended row of this period gives way to a fresh one with no end, score or additional minutes.
  std::erase_if(events.kickOffs, [period](const PeriodKickOff& row) { return row.period == period; });
  events.kickOffs.push_back({period, start, startUtcOffset});
}

void RecordPeriodEnd(MatchEvents& events, LocalTicks end, LocalTicks endUtcOffset, std::int32_t score1,
                     std::int32_t score2) {
  // A row that has ended keeps its first end and score. A period must be ended before the next
  // kick-off is recorded, as later calls reach just the newest row.
  if (events.kickOffs.empty() || events.kickOffs.back().end) return;
  PeriodKickOff& row = events.kickOffs.back();
  row.end = end;
  row.endUtcOffset = endUtcOffset;
  row.score1 = score1;
  row.score2 = score2;
}

void RecordPeriodAdditional(MatchEvents& events, std::int32_t minutes) {
  // A later announcement replaces the earlier one; after the period's end it is ignored.
  if (!events.kickOffs.empty() && !events.kickOffs.back().end) events.kickOffs.back().additionalMinutes = minutes;
}

}  // namespace velmarch
