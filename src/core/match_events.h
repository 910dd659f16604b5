// What happened in the match beside the clock: goals, cards and substitutions, each stamped with
// the broadcast minute it was recorded at.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "local_time.h"
#include "match_format.h"

namespace velmarch {

enum class EventType { kGoal, kYellow, kRed, kSubstitution };

// A player as an event names him: by squad number, by name, or both; neither when not known.
struct EventPlayer {
  int number = 0;
  std::string name = {};

  bool Known() const { return number != 0 || !name.empty(); }
  friend bool operator==(const EventPlayer&, const EventPlayer&) = default;
};

struct MatchEvent {
  int id = 0;
  EventType type = EventType::kGoal;
  int team = 1;
  // The broadcast minute when it was recorded: "23'", "45+2'", "105+1'".
  std::string minute = {};
  // The scorer, the player booked, or in a substitution the player who goes off.
  EventPlayer player = {};
  // In a substitution, the player who comes on.
  EventPlayer playerOn = {};
  // A goal's marks, and a red card's.
  bool ownGoal = false;
  bool penalty = false;
  bool secondYellow = false;

  friend bool operator==(const MatchEvent&, const MatchEvent&) = default;
};

// The marks a command or a file gives an event, each true, false or not given.
struct EventMarks {
  std::optional<bool> ownGoal = {};
  std::optional<bool> penalty = {};
  std::optional<bool> secondYellow = {};
};

// Why marks cannot be given to an event of type: "ownGoal" and "penalty" are a goal's and
// "secondYellow" a red card's, and a mark given to another kind of event is refused whatever its
// value, as any member that does not belong is. The clause names the mark: "\"ownGoal\" is only for
// a goal".
std::optional<std::string> MarksRefusal(EventType type, const EventMarks& marks);

// One row of the period log: when a period kicked off and, once it has ended (the operator ended
// it or started another), when, the score then, and the additional minutes announced while it ran.
struct PeriodKickOff {
  Period period = 0;
  LocalTicks start = 0;
  LocalTicks startUtcOffset = 0;
  // None while the period runs.
  std::optional<LocalTicks> end = {};
  LocalTicks endUtcOffset = 0;
  std::int32_t score1 = 0;
  std::int32_t score2 = 0;
  std::int32_t additionalMinutes = 0;

  friend bool operator==(const PeriodKickOff&, const PeriodKickOff&) = default;
};

// The match's events in the order recorded, and the kick-off of each period played. Ids count up
// from 1 and are never given twice.
struct MatchEvents {
  // Goals number the scores (999 each at most); cards and substitutions are bounded apart, so that
  // no stream of commands can make the list grow without end.
  static constexpr std::size_t kMostOtherEvents = 300;

  std::vector<MatchEvent> events = {};
  int lastId = 0;
  // The period log, in the order played; a period started again keeps one row, its latest.
  std::vector<PeriodKickOff> kickOffs = {};

  friend bool operator==(const MatchEvents&, const MatchEvents&) = default;
};

// "goal", "yellow", "red", "substitution", as the feeds and the control API write a type.
std::string_view EventTypeName(EventType type);
std::optional<EventType> EventTypeNamed(std::string_view name);

// The number of goals of team (1 or 2).
int GoalCount(const MatchEvents& events, int team);

// Appends event with the next id and returns it; none when a card or substitution would pass
// kMostOtherEvents.
std::optional<int> RecordEvent(MatchEvents& events, MatchEvent event);

// The event with this id, or null.
MatchEvent* EventWithId(MatchEvents& events, int id);
const MatchEvent* EventWithId(const MatchEvents& events, int id);

// Removes the event with this id; false when there is none.
bool DeleteEvent(MatchEvents& events, int id);

// Makes team's goals number its score: adds goals without a scorer at minute while there are
// fewer, and while there are more removes the latest without a scorer, or the latest once every
// goal has one. With setAside, the goals removed are kept there
// and the goals added are first taken back from it, as they were: a score retyped digit by digit
// ("11" over "11" passes through "1") keeps its scorers.
void NumberGoals(MatchEvents& events, int team, int score, const std::string& minute,
                 std::vector<MatchEvent>* setAside = nullptr);

// How one event changed between two versions of the list.
enum class EventChangeKind { kRecorded, kEdited, kDeleted };

struct EventChange {
  EventChangeKind kind;
  // The event as it is now; for a deleted one, as it was.
  MatchEvent event;

  friend bool operator==(const EventChange&, const EventChange&) = default;
};

// What turns before into after, for feeds that send each event once: the deleted ones, then the
// edited and the recorded ones in the order of after.
std::vector<EventChange> EventChanges(const MatchEvents& before, const MatchEvents& after);

// Whether a text is a broadcast minute as an event keeps it: "23'", "45+2'" (one to three digits,
// optionally '+' and one to three more, then an apostrophe).
bool IsEventMinute(std::string_view text);

// The events in the order of their minutes, stoppage time after its minute ("45'", "45+2'", "46'"),
// those of one minute in the order recorded, and those recorded without a minute last: an edited
// minute sorts into place.
std::vector<MatchEvent> InMinuteOrder(const std::vector<MatchEvent>& events);

// Notes that period kicked off at start; a period started again moves its row to the end, as it
// begins again. The running period's kick-off moved (its start edited) keeps its minutes.
void RecordKickOff(MatchEvents& events, Period period, LocalTicks start, LocalTicks startUtcOffset);

// Ends the latest row of the log, when it runs, at end with the score then.
void RecordPeriodEnd(MatchEvents& events, LocalTicks end, LocalTicks endUtcOffset, std::int32_t score1,
                     std::int32_t score2);

// Notes the additional minutes announced while the latest row runs.
void RecordPeriodAdditional(MatchEvents& events, std::int32_t minutes);

}  // namespace velmarch
