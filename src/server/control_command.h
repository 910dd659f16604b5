// A remote-control command as a control request's path and JSON body describe it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "match_events.h"
#include "refusal.h"
#include "shootout.h"

namespace velmarch {

// What a command changes: the control path's last segment names it.
enum class ControlTarget { kScore1, kScore2, kAdditional, kPeriod, kStart, kShootout, kEvent, kTeams, kStatistic, kLineup, kMatch };

// Whether the value replaces the field's value or is added to it.
enum class ControlOperation { kSet, kAdd };

// An event command: records one (id 0), or edits or deletes the event with id. Every member given
// replaces the event's; one left out keeps it.
struct EventCommand {
  int id = 0;
  bool remove = false;
  // Required to record; never given to edit.
  std::optional<EventType> type = std::nullopt;
  int team = 0;
  // By squad number (1 to 99, name empty) or by name (number 0); an empty one clears it. In a
  // substitution player is the player who goes off.
  std::optional<EventPlayer> player = std::nullopt;
  std::optional<EventPlayer> playerOn = std::nullopt;
  std::optional<std::string> minute = std::nullopt;
  std::optional<bool> ownGoal = std::nullopt;
  std::optional<bool> penalty = std::nullopt;
  std::optional<bool> secondYellow = std::nullopt;

  friend bool operator==(const EventCommand&, const EventCommand&) = default;
};

// One team's texts in a teams command; each given one replaces the team's, "" clears it.
struct TeamTexts {
  std::optional<std::string> name = std::nullopt;
  std::optional<std::string> shortName = std::nullopt;
  std::optional<std::string> colour = std::nullopt;
  std::optional<std::string> textColour = std::nullopt;

  friend bool operator==(const TeamTexts&, const TeamTexts&) = default;
};

// A line-up command for team: each member given replaces the team's ([] clears a list, 0 a captain
// or a goalkeeper); whether the numbers are in the squad is decided where the squad is known.
struct LineupCommand {
  int team = 0;
  std::optional<std::vector<int>> lineup = std::nullopt;
  std::optional<std::vector<int>> bench = std::nullopt;
  std::optional<int> captain = std::nullopt;
  std::optional<int> goalkeeper = std::nullopt;

  friend bool operator==(const LineupCommand&, const LineupCommand&) = default;
};

// A match command: each text given replaces the officials' ("" clears it), and so do the assistants.
struct OfficialsCommand {
  std::optional<std::string> competition = std::nullopt;
  std::optional<std::string> venue = std::nullopt;
  std::optional<std::string> referee = std::nullopt;
  std::optional<std::vector<std::string>> assistants = std::nullopt;
  std::optional<std::string> fourthOfficial = std::nullopt;

  friend bool operator==(const OfficialsCommand&, const OfficialsCommand&) = default;
};

// A checked command: its value is a whole number; whether the result fits its field is decided where
// the field's current value is known, on the UI thread.
struct ControlCommand {
  ControlTarget target = ControlTarget::kScore1;
  ControlOperation operation = ControlOperation::kSet;
  std::int64_t value = 0;
  // Setting the period that already runs restarts it only when the body says so.
  bool restart = false;
  // The revision the sender's view showed (If-Match); a command based on a stale view is refused.
  std::optional<std::uint64_t> ifMatch;
  // A shoot-out command records a kick of team (1 or 2), or takes back the last kick with undo,
  // or sets who kicks first (first, 1 or 2), or with kickNumber (from 1) corrects that kick of team.
  int team = 0;
  KickResult kick = KickResult::kScored;
  bool undo = false;
  int first = 0;
  int kickNumber = 0;
  // The event command of kEvent, and each team's texts (home, then away) of kTeams.
  std::optional<EventCommand> event = std::nullopt;
  std::array<TeamTexts, 2> teams = {};
  // A statistic command adds value to, or sets (operation), the counter of team at this place in
  // kStatistics.
  std::size_t statistic = 0;
  // The line-up of kLineup and the officials of kMatch.
  std::optional<LineupCommand> lineup = std::nullopt;
  std::optional<OfficialsCommand> officials = std::nullopt;

  friend bool operator==(const ControlCommand&, const ControlCommand&) = default;
};

// The target a control path's action names ("score1", ...), or none for an unknown one.
std::optional<ControlTarget> ControlTargetNamed(std::string_view action);

// The command, or the sentence for the operator saying why the body is refused.
using ControlParse = Result<ControlCommand>;

// Reads a command body for target: one JSON object with exactly one member that the target takes
// ("add" or "set" for the scores, "set" for the additional minutes and the period, "addTenths" for
// the start), whose value is a whole number (1.0 counts as 1; "addTenths" within an hour either way);
// a period body may also say "restart": true. A shoot-out body is exactly {"team": 1 or 2, "kick":
// "scored" or "missed"}, {"undo": true}, {"first": 1 or 2} or {"team": 1 or 2, "number": 1 to
// Shootout::kMostKicksPerTeam, "kick": "scored" or "missed"}. An event body records one ({"type", "team"} and the
// players and marks its type takes), edits one ({"id"} and the players, "minute" or marks that change)
// or deletes one (exactly {"id", "delete": true}); a teams body gives "home", "away" or both, each
// with one or more of "name", "short", "colour", "textColour"; a statistic body is exactly {"team": 1
// or 2, "name": a counter of kStatistics, "add" or "set": a whole number}. A lineup body is {"team":
// 1 or 2} with one or more of "lineup" (at most 11 squad numbers), "bench" (squad numbers),
// "captain" and "goalkeeper" (a squad number, 0 for none); a match body one or more of
// "competition", "venue", "referee", "fourthOfficial" and "assistants" (a list of at most four
// names). Names are checked as names, colours
// as colours ("" clears either). No member may come twice and no NUL may appear.
ControlParse ParseControlCommand(ControlTarget target, std::string_view body);

}  // namespace velmarch
