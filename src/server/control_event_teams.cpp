// The event and teams command bodies: an event recorded, edited or deleted, and the teams' texts.
#include "control_event_teams.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "control_body.h"
#include "event_members.h"
#include "match_teams.h"
#include "team_members.h"

namespace velmarch::control_body {
namespace {

constexpr std::string_view kEventBodies =
    R"(The body must be a JSON object: {"type": ..., "team": 1 or 2, ...} records an event, )"
    R"({"id": N, ...} edits one and {"id": N, "delete": true} deletes it.)";
constexpr std::string_view kEventTakes =
    R"(an event command takes "id", "delete", "type", "team", "player", "playerOff", "playerOn", "minute", )"
    R"("ownGoal", "penalty" and "secondYellow".)";
constexpr std::array<std::string_view, 11> kEventMembers{"id",        "delete",   "type",   "team",    "player",
                                                         "playerOff", "playerOn", "minute", "ownGoal", "penalty",
                                                         "secondYellow"};

// The command's field for each mark an event may carry, in the order of kEventMarkMembers.
constexpr std::array<std::optional<bool> EventCommand::*, kEventMarkMembers.size()> kCommandMarks{
    &EventCommand::ownGoal, &EventCommand::penalty, &EventCommand::secondYellow};

// An event's id: a whole number from 1 that fits an int (1.0 counts as 1); none for anything else.
std::optional<int> EventIdOf(const nlohmann::json& value) {
  if (!IsWhole(value)) return std::nullopt;
  const std::optional<std::int64_t> number = As64Bits(value);
  if (!number || *number < 1 || *number > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(*number);
}

// A player as a body names him, or the refusal: a squad number (1 to 99, 1.0 counting as 1), a
// name, or null for none (which clears the event's player).
Result<EventPlayer> PlayerOf(std::string_view member, const nlohmann::json& value) {
  const std::string quoted = "\"" + std::string(member) + "\"";
  if (value.is_null()) return EventPlayer{};
  if (value.is_string()) {
    const auto& name = value.get_ref<const std::string&>();
    if (const Result<void> checked = CheckName(name); !checked) {
      return Refusal{quoted + " " + checked.Why().sentence + "."};
    }
    return EventPlayer{0, name};
  }
  const std::optional<std::int64_t> number = IsWhole(value) ? As64Bits(value) : std::nullopt;
  if (number && *number >= 1 && *number <= MatchTeams::kHighestNumber) {
    return EventPlayer{static_cast<int>(*number), {}};
  }
  return Refusal{quoted + " must be a squad number from 1 to " + std::to_string(MatchTeams::kHighestNumber) +
                 ", a name or null."};
}

// Reads what recording and editing share: the players, the minute and the marks; the refusal when
// one is not what it may be. Which of them an event's type takes is judged apart.
Result<void> ReadEventDetails(const nlohmann::json& document, EventCommand& event) {
  if (document.contains("player") && document.contains("playerOff")) {
    return Refusal{R"(Name the player who goes off as "playerOff" or as "player", not both.)"};
  }
  for (const std::string_view member : {"player", "playerOff", "playerOn"}) {
    const auto found = document.find(member);
    if (found == document.end()) continue;
    Result<EventPlayer> read = PlayerOf(member, *found);
    if (!read) return read.Why();
    (member == "playerOn" ? event.playerOn : event.player) = std::move(*read);
  }
  if (const auto minute = document.find("minute"); minute != document.end()) {
    if (!minute->is_string() || !IsEventMinute(minute->get_ref<const std::string&>())) {
      return Refusal{R"("minute" must be a broadcast minute such as "23'" or "45+2'".)"};
    }
    event.minute = minute->get<std::string>();
  }
  for (std::size_t i = 0; i < kEventMarkMembers.size(); ++i) {
    const auto mark = document.find(kEventMarkMembers[i].name);
    if (mark == document.end()) continue;
    if (!mark->is_boolean()) {
      return Refusal{"\"" + std::string(kEventMarkMembers[i].name) + "\" must be true or false."};
    }
    event.*kCommandMarks.at(i) = mark->get<bool>();
  }
  return Passed();
}

// What a new event of its type cannot carry: a minute (the clock gives it), the players of a
// substitution on any other event and the reverse, the marks of another type (whatever their value).
Result<void> CheckRecordable(const nlohmann::json& document, EventType type) {
  const bool substitution = type == EventType::kSubstitution;
  if (document.contains("minute")) return Refusal{R"("minute" is given to edit an event: a new one takes the clock's minute.)"};
  if (substitution && document.contains("player")) {
    return Refusal{R"(A substitution names "playerOff" and "playerOn", not "player".)"};
  }
  if (!substitution && (document.contains("playerOff") || document.contains("playerOn"))) {
    return Refusal{R"("playerOff" and "playerOn" belong to a substitution.)"};
  }
  EventMarks given;
  for (const EventMarkMember& mark : kEventMarkMembers) {
    if (document.contains(mark.name)) given.*mark.given = true;
  }
  if (const Result<void> checked = CheckMarks(type, given); !checked) return Refusal{checked.Why().sentence + "."};
  return Passed();
}

// The start of an event command: a deletion, an edit's id, or a new event's type and team.
Result<void> ReadEventKind(const nlohmann::json& document, EventCommand& event) {
  if (const auto id = document.find("id"); id != document.end()) {
    const std::optional<int> eventId = EventIdOf(*id);
    if (!eventId) return Refusal{R"("id" must be an event's id, a whole number from 1.)"};
    event.id = *eventId;
    if (document.contains("delete")) {
      if (document.size() != 2) return Refusal{R"(To delete an event the body must be exactly {"id": N, "delete": true}.)"};
      const nlohmann::json& remove = document.at("delete");
      if (!remove.is_boolean() || !remove.get<bool>()) return Refusal{R"("delete" must be true.)"};
      event.remove = true;
      return Passed();
    }
    if (document.contains("type") || document.contains("team")) {
      return Refusal{R"(An edit keeps the event's "type" and "team"; to change them, delete the event and record it anew.)"};
    }
    if (document.size() == 1) {
      return Refusal{R"(An edit names what changes: "player", "playerOff", "playerOn", "minute", "ownGoal", "penalty" )"
             R"(or "secondYellow".)"};
    }
    return Passed();
  }
  if (document.contains("delete")) return Refusal{R"("delete" needs the "id" of the event to delete.)"};
  if (!document.contains("type") || !document.contains("team")) {
    return Refusal{R"(To record an event the body needs "type" and "team"; to edit or delete one, its "id".)"};
  }
  const nlohmann::json& type = document.at("type");
  event.type = type.is_string() ? EventTypeNamed(type.get_ref<const std::string&>()) : std::nullopt;
  if (!event.type) return Refusal{R"("type" must be "goal", "yellow", "red" or "substitution".)"};
  const std::optional<int> team = TeamOf(document.at("team"));
  if (!team) return Refusal{R"("team" must be 1 or 2.)"};
  event.team = *team;
  return CheckRecordable(document, *event.type);
}

constexpr std::string_view kTeamsBodies =
    R"(The body must be a JSON object with "home", "away" or both, each an object with one or more of "name", )"
    R"("short", "colour" and "textColour".)";

// The command's field for each of a team's texts, in the order of kTeamTextMembers.
constexpr std::array<std::optional<std::string> TeamTexts::*, kTeamTextMembers.size()> kCommandTexts{
    &TeamTexts::name, &TeamTexts::shortName, &TeamTexts::colour, &TeamTexts::textColour};

// One team's texts; "" clears a text. The refusal names the team by its key, "home" or "away".
Result<void> ReadTeamTexts(std::string_view key, const nlohmann::json& team, TeamTexts& texts) {
  if (!team.is_object() || team.empty()) return Refusal{std::string(kTeamsBodies)};
  for (const auto& member : team.items()) {
    const TeamTextMember* text = TeamTextNamed(member.key());
    if (text == nullptr) {
      return Refusal{UnknownMember(member.key(), R"(a team takes "name", "short", "colour" and "textColour".)")};
    }
    const std::string quoted = "The " + std::string(key) + " team's \"" + std::string(text->name) + "\"";
    const nlohmann::json& value = member.value();
    if (!value.is_string()) return Refusal{quoted + R"( must be text, or "" to clear it.)"};
    const auto& given = value.get_ref<const std::string&>();
    if (!given.empty() && text->kind == TeamTextKind::kColour && !IsColour(given)) {
      return Refusal{quoted + R"( must be a colour such as "#1f4ea8", or "" to clear it.)"};
    }
    if (!given.empty() && text->kind == TeamTextKind::kName) {
      if (const Result<void> checked = CheckName(given); !checked) {
        return Refusal{quoted + " " + checked.Why().sentence + R"(, or "" to clear it.)"};
      }
    }
    texts.*kCommandTexts.at(static_cast<std::size_t>(text - kTeamTextMembers.data())) = given;
  }
  return Passed();
}

}  // namespace

// An event body, already read as JSON without a repeated member: records, edits or deletes one.
ControlParse ParseEvent(const nlohmann::json& document) {
  if (!document.is_object() || document.empty()) return Refused(std::string(kEventBodies));
  for (const auto& member : document.items()) {
    if (std::ranges::find(kEventMembers, member.key()) == kEventMembers.end()) {
      return Refused(UnknownMember(member.key(), kEventTakes));
    }
  }
  EventCommand event;
  if (const Result<void> kind = ReadEventKind(document, event); !kind) return kind.Why();
  if (!event.remove) {
    if (const Result<void> details = ReadEventDetails(document, event); !details) return details.Why();
  }
  ControlCommand command;
  command.target = ControlTarget::kEvent;
  command.event = std::move(event);
  return command;
}

// A teams body, already read as JSON without a repeated member: the texts of one team or both.
ControlParse ParseTeams(const nlohmann::json& document) {
  if (!document.is_object() || document.empty()) return Refused(std::string(kTeamsBodies));
  ControlCommand command;
  command.target = ControlTarget::kTeams;
  for (const auto& member : document.items()) {
    const int team = member.key() == TeamKey(1) ? 1 : member.key() == TeamKey(2) ? 2 : 0;
    if (team == 0) return Refused(UnknownMember(member.key(), R"(the teams are "home" and "away".)"));
    TeamTexts& texts = command.teams.at(static_cast<std::size_t>(team - 1));
    if (const Result<void> read = ReadTeamTexts(TeamKey(team), member.value(), texts); !read) return read.Why();
  }
  return command;
}

}  // namespace velmarch::control_body
