// The feeds' teams and events are written by hand, as the rest of the match document they belong
// to (see match_feed.cpp), from the members' descriptions.
#include "event_feed.h"

#include "event_members.h"
#include "json_writing.h"
#include "team_members.h"

namespace velmarch {
namespace {

// Appends one team's texts, every one, "" where not set.
void AppendTeam(std::string& out, const TeamSetup& team) {
  // The object is built in its own string and appended whole. No comma is written here between
  // members, so separating them is left to AppendName.
  std::string json = "{";
  for (const TeamTextMember& member : kTeamTextMembers) {
    AppendName(json, member.name);
    AppendJsonString(json, team.*member.field);
  }
  out += json + '}';
}

// Appends a player, or null when the event names none.
void AppendPlayer(std::string& out, const EventPlayer& player) {
  if (!player.Known()) {
    out += "null";
    return;
  }
  std::string json = "{";
  AppendName(json, kNumberMember);
  // Number 0 means no number is known, so it goes out as null rather than 0. A player with only a
  // name still gets both members, and so does one with only a number.
  if (player.number != 0) {
    AppendNumber(json, player.number);
  } else {
    json += "null";
  }
  AppendName(json, kNameMember);
  if (!player.name.empty()) {
    AppendJsonString(json, player.name);
  } else {
    json += "null";
  }
  out += json + '}';
}

// Appends a flag member.
void AppendFlag(std::string& out, std::string_view name, bool value) {
  AppendName(out, name);
  out += value ? "true" : "false";
}

// What the caption calls an event.
std::string CaptionWord(const MatchEvent& event) {
  switch (event.type) {
    case EventType::kGoal:
      // The own goal is tested first, so an event with both marks set reads "OWN GOAL" and its
      // penalty mark does not show.
      if (event.ownGoal) return "OWN GOAL";
      return event.penalty ? "PENALTY GOAL" : "GOAL";
    case EventType::kYellow:
      return "YELLOW CARD";
    case EventType::kRed:
      return event.secondYellow ? "SECOND YELLOW" : "RED CARD";
    case EventType::kSubstitution:
      return "SUBSTITUTION";
  }
  // Reached only by a value outside the cases above; the caption then starts with an empty word.
  return {};
}

}  // namespace

std::string TeamsJson(const MatchTeams& teams) {
  if (teams.Empty()) return "null";
  std::string json = "{";
  for (const int team : {1, 2}) {
    AppendName(json, TeamKey(team));
    AppendTeam(json, teams.Team(team));
  }
  return json + '}';
}

// Unlike TeamsJson this never gives null: a team without a squad gets an empty array under its
// key.
std::string SquadsJson(const MatchTeams& teams) {
  std::string json = "{";
  for (const int team : {1, 2}) {
    AppendName(json, TeamKey(team));
    json += '[';
    for (const SquadPlayer& player : teams.Team(team).squad) {
      // The last character is '[' only before the first row, since each row ends in '}'; every
      // later row therefore gets its comma.
      if (json.back() != '[') json += ',';
      std::string row = "{";
      AppendName(row, kNumberMember);
      AppendNumber(row, player.number);
      AppendName(row, kNameMember);
      AppendJsonString(row, player.name);
      json += row + '}';
    }
    json += ']';
  }
  return json + '}';
}

std::string EventJson(const MatchEvent& event) {
  std::string json = "{";
  AppendName(json, "id");
  AppendNumber(json, event.id);
  AppendName(json, "type");
  AppendJsonString(json, EventTypeName(event.type));
  AppendName(json, "team");
  AppendNumber(json, event.team);
  AppendName(json, "minute");
  AppendJsonString(json, event.minute);
  // A substitution keeps the player going off in the same field as any other event's player; only
  // the member name differs.
  if (event.type == EventType::kSubstitution) {
    AppendName(json, "playerOff");
    AppendPlayer(json, event.player);
    AppendName(json, "playerOn");
    AppendPlayer(json, event.playerOn);
  } else {
    AppendName(json, "player");
    AppendPlayer(json, event.player);
  }
  // Only the marks that belong to the event's type are written, and those are written even when
  // false.
  for (const EventMarkMember& mark : kEventMarkMembers) {
    if (mark.type == event.type) AppendFlag(json, mark.name, event.*mark.field);
  }
  return json + '}';
}

std::string EventsJson(const MatchEvents& events) {
  std::string json = "[";
  for (const MatchEvent& event : events.events) {
    // Length 1 means only the opening bracket is there, so the first event takes no comma.
    if (json.size() > 1) json += ',';
    json += EventJson(event);
  }
  return json + ']';
}

// Joins number and name with a space only when both are set: "9 Smith", "9" or "Smith", and ""
// when neither is.
std::string PlayerText(const EventPlayer& player) {
  std::string text = player.number != 0 ? std::to_string(player.number) : std::string();
  if (!player.name.empty()) text += (text.empty() ? "" : " ") + player.name;
  return text;
}

std::string EventCaption(const MatchEvent& event) {
  // An event recorded with no period running has no minute.
  std::string caption = event.minute.empty() ? CaptionWord(event) : CaptionWord(event) + " " + event.minute;
  // With 14 on and 9 off in minute 60' this gives "SUBSTITUTION 60' 14 on, 9 off"; with only the 9
  // known, "SUBSTITUTION 60' 9 off".
  if (event.type == EventType::kSubstitution) {
    const std::string on = PlayerText(event.playerOn);
    const std::string off = PlayerText(event.player);
    if (!on.empty()) caption += " " + on + " on";
    if (!off.empty()) caption += (on.empty() ? " " : ", ") + off + " off";
    return caption;
  }
  const std::string player = PlayerText(event.player);
  return player.empty() ? caption : caption + " " + player;
}

}  // namespace velmarch
