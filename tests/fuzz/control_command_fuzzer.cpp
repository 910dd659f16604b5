// Control request bodies on any bytes, for every command: they never crash, a refusal is a sentence,
// an accepted event or teams command holds only checked texts, and an accepted command is exactly
// what the body says when it is written out again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "control_command.h"
#include "fuzz_check.h"
#include "json_writing.h"
#include "match_teams.h"

using velmarch::fuzz::Require;

namespace {

constexpr velmarch::ControlTarget kTargets[] = {
    velmarch::ControlTarget::kScore1, velmarch::ControlTarget::kScore2,   velmarch::ControlTarget::kAdditional,
    velmarch::ControlTarget::kPeriod, velmarch::ControlTarget::kStart,    velmarch::ControlTarget::kShootout,
    velmarch::ControlTarget::kEvent,  velmarch::ControlTarget::kTeams};

// The member that names an operation for a target, as a body spells it.
std::string MemberOf(velmarch::ControlTarget target, velmarch::ControlOperation operation) {
  if (target == velmarch::ControlTarget::kStart) return "addTenths";
  return operation == velmarch::ControlOperation::kAdd ? "add" : "set";
}

// Text as a JSON string.
std::string Quoted(std::string_view text) {
  std::string json;
  velmarch::AppendJsonString(json, text);
  return json;
}

// One more member of the object that json begins.
void AddMember(std::string& json, std::string_view name, const std::string& value) {
  velmarch::AppendName(json, name);
  json += value;
}

// A player as a body names him: by number, by name, or null.
std::string PlayerJson(const velmarch::EventPlayer& player) {
  if (player.number != 0) return std::to_string(player.number);
  return player.name.empty() ? "null" : Quoted(player.name);
}

// The body of an event command.
std::string EventBodyOf(const velmarch::EventCommand& event) {
  std::string json = "{";
  if (event.id != 0) AddMember(json, "id", std::to_string(event.id));
  if (event.remove) AddMember(json, "delete", "true");
  if (event.type) AddMember(json, "type", Quoted(velmarch::EventTypeName(*event.type)));
  if (event.team != 0) AddMember(json, "team", std::to_string(event.team));
  const bool substitution = event.type == velmarch::EventType::kSubstitution;
  if (event.player) AddMember(json, substitution ? "playerOff" : "player", PlayerJson(*event.player));
  if (event.playerOn) AddMember(json, "playerOn", PlayerJson(*event.playerOn));
  if (event.minute) AddMember(json, "minute", Quoted(*event.minute));
  for (const auto& [name, mark] : {std::pair{"ownGoal", event.ownGoal}, std::pair{"penalty", event.penalty},
                                   std::pair{"secondYellow", event.secondYellow}}) {
    if (mark) AddMember(json, name, *mark ? "true" : "false");
  }
  return json + "}";
}

// The body of a teams command.
std::string TeamsBodyOf(const velmarch::ControlCommand& command) {
  std::string json = "{";
  for (const int team : {1, 2}) {
    const velmarch::TeamTexts& texts = command.teams.at(static_cast<std::size_t>(team - 1));
    if (texts == velmarch::TeamTexts{}) continue;
    std::string object = "{";
    for (const auto& [name, text] : {std::pair{"name", texts.name}, std::pair{"short", texts.shortName},
                                     std::pair{"colour", texts.colour}, std::pair{"textColour", texts.textColour}}) {
      if (text) AddMember(object, name, Quoted(*text));
    }
    AddMember(json, velmarch::TeamKey(team), object + "}");
  }
  return json + "}";
}

// The body that asks for exactly the command, as a client would write it.
std::string BodyOf(const velmarch::ControlCommand& command) {
  if (command.target == velmarch::ControlTarget::kEvent) return EventBodyOf(*command.event);
  if (command.target == velmarch::ControlTarget::kTeams) return TeamsBodyOf(command);
  if (command.target == velmarch::ControlTarget::kShootout) {
    if (command.undo) return R"({"undo":true})";
    if (command.first != 0) return "{\"first\":" + std::to_string(command.first) + "}";
    const std::string number =
        command.kickNumber != 0 ? ",\"number\":" + std::to_string(command.kickNumber) : std::string();
    return "{\"team\":" + std::to_string(command.team) + number + ",\"kick\":\"" +
           std::string(velmarch::KickResultName(command.kick)) + "\"}";
  }
  const std::string restart = command.restart ? ",\"restart\":true" : "";
  return "{\"" + MemberOf(command.target, command.operation) + "\":" + std::to_string(command.value) + restart + "}";
}

// Whether a player is none, a squad number alone or a name that is a name alone.
bool IsCheckedPlayer(const std::optional<velmarch::EventPlayer>& player) {
  if (!player || !player->Known()) return true;
  if (player->number != 0) return player->number >= 1 && player->number <= 99 && player->name.empty();
  return velmarch::CheckName(player->name).Ok();
}

// What every accepted event command holds: one of a deletion, an edit or a new event, with checked
// players and minute.
void CheckEvent(const velmarch::ControlCommand& command) {
  Require(command.event.has_value(), "an event command carries its event");
  const velmarch::EventCommand& event = *command.event;
  if (event.remove) {
    Require(event.id > 0 && event == velmarch::EventCommand{.id = event.id, .remove = true}, "a deletion is its id alone");
    return;
  }
  if (event.id == 0) {
    Require(event.type && (event.team == 1 || event.team == 2) && !event.minute, "a new event has a type and a team");
  } else {
    Require(event.id > 0 && !event.type && event.team == 0, "an edit keeps the type and the team");
  }
  Require(IsCheckedPlayer(event.player) && IsCheckedPlayer(event.playerOn), "the players are checked");
  Require(!event.minute || velmarch::IsEventMinute(*event.minute), "the minute is a broadcast minute");
}

// What every accepted teams command holds: some text, each a name or a colour or "".
void CheckTeams(const velmarch::ControlCommand& command) {
  Require(command.teams != std::array<velmarch::TeamTexts, 2>{}, "a teams command sets something");
  for (const velmarch::TeamTexts& texts : command.teams) {
    for (const auto& name : {texts.name, texts.shortName}) {
      Require(!name || name->empty() || velmarch::CheckName(*name), "a team's names are names");
    }
    for (const auto& colour : {texts.colour, texts.textColour}) {
      Require(!colour || colour->empty() || velmarch::IsColour(*colour), "a team's colours are colours");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  for (const velmarch::ControlTarget target : kTargets) {
    const velmarch::ControlParse parse = velmarch::ParseControlCommand(target, body);
    if (!parse) {
      const std::string& sentence = parse.Why().sentence;
      Require(!sentence.empty() && sentence.back() == '.', "a refusal is a sentence");
      continue;
    }
    Require(parse->target == target, "the command is for the path's target");
    if (target == velmarch::ControlTarget::kShootout) {
      const velmarch::ControlCommand& command = *parse;
      const bool kick = !command.undo && command.first == 0;
      Require(kick ? command.team == 1 || command.team == 2 : command.team == 0,
              "a kick or a correction is for team 1 or 2, an undo or a coin toss for none");
      Require(command.first >= 0 && command.first <= 2 && command.kickNumber >= 0 && command.kickNumber <= 50,
              "a coin toss names team 1 or 2, a correction a kick from 1 to 50");
    }
    if (target == velmarch::ControlTarget::kEvent) CheckEvent(*parse);
    if (target == velmarch::ControlTarget::kTeams) CheckTeams(*parse);
    const velmarch::ControlParse reread = velmarch::ParseControlCommand(target, BodyOf(*parse));
    Require(reread == parse, "the command written out again reads the same");
  }
  return 0;
}
