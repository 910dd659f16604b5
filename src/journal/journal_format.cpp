// JournalText: the journal's writer, field by field as journal_fields.h describes them. Written by
// hand for its layout, one field, team member, event and kick-off a line, which a library's
// indented dump does not give.
#include "journal_format.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "event_members.h"
#include "journal_fields.h"
#include "json_writing.h"
#include "local_time.h"
#include "match_lineups.h"
#include "match_feed.h"
#include "team_members.h"

namespace velmarch::journal {
namespace {

// A kick as the journal writes it: the team, a space and what became of the kick, "1 scored".
std::string KickText(const Kick& kick) {
  return std::to_string(kick.team) + " " + std::string(KickResultName(kick.result));
}

// "\"name\": " and the text as a JSON string.
std::string TextMember(std::string_view name, std::string_view text) {
  std::string member = "\"" + std::string(name) + "\": ";
  AppendJsonString(member, text);
  return member;
}

// "\"name\": " and the whole number.
std::string WholeMember(std::string_view name, std::int64_t value) {
  return "\"" + std::string(name) + "\": " + std::to_string(value);
}

// The items joined by ",\n" in brackets, each on its own line and the closing one indented by
// indent; "[]" for none.
std::string ListText(const std::vector<std::string>& items, const std::string& indent) {
  if (items.empty()) return "[]";
  std::string text = "[\n";
  for (std::size_t i = 0; i < items.size(); ++i) text += items[i] + (i + 1 < items.size() ? ",\n" : "\n");
  return text + indent + "]";
}

// A team as a teams file gives it, one member a line and one squad player a line; the members not
// set are left out.
std::string TeamText(const TeamSetup& team) {
  std::vector<std::string> members;
  for (const TeamTextMember& member : kTeamTextMembers) {
    const std::string& text = team.*member.field;
    if (!text.empty()) members.push_back("      " + TextMember(member.name, text));
  }
  if (!team.squad.empty()) {
    std::vector<std::string> players;
    for (const SquadPlayer& player : team.squad) {
      players.push_back("        {" + WholeMember(kNumberMember, player.number) + ", " +
                        TextMember(kNameMember, player.name) + "}");
    }
    members.push_back("      \"" + std::string(kSquadMember) + "\": " + ListText(players, "      "));
  }
  if (members.empty()) return "{}";
  std::string text = "{\n";
  for (std::size_t i = 0; i < members.size(); ++i) text += members[i] + (i + 1 < members.size() ? ",\n" : "\n");
  return text + "    }";
}

// A player as an event names him, {"number": 9, "name": "A. Striker"}, what is not known left out.
std::string EventPlayerText(const EventPlayer& player) {
  std::string text = "{";
  if (player.number != 0) text += WholeMember(kNumberMember, player.number);
  if (!player.name.empty()) text += (player.number != 0 ? ", " : "") + TextMember(kNameMember, player.name);
  return text + "}";
}

// One event on one line: what every event has, then the players and the marks that are set.
std::string EventText(const MatchEvent& event) {
  std::string text = "    {" + WholeMember("id", event.id) + ", " + TextMember("type", EventTypeName(event.type)) +
                     ", " + WholeMember("team", event.team) + ", " + TextMember("minute", event.minute);
  if (event.player.Known()) text += ", \"player\": " + EventPlayerText(event.player);
  if (event.playerOn.Known()) text += ", \"playerOn\": " + EventPlayerText(event.playerOn);
  for (const EventMarkMember& mark : kEventMarkMembers) {
    if (event.*mark.field) text += ", \"" + std::string(mark.name) + "\": true";
  }
  return text + "}";
}

// "\"name\": [1, 2, 3]".
std::string NumbersMember(std::string_view name, const std::vector<int>& numbers) {
  std::string text = "\"" + std::string(name) + "\": [";
  for (std::size_t i = 0; i < numbers.size(); ++i) text += (i > 0 ? ", " : "") + std::to_string(numbers[i]);
  return text + "]";
}

// One team's line-up on one line, every member written.
std::string LineupText(const TeamSetup& team) {
  return "{" + NumbersMember(kLineupMember, team.lineup) + ", " + NumbersMember(kBenchMember, team.bench) + ", " +
         WholeMember(kCaptainMember, team.captain) + ", " + WholeMember(kGoalkeeperMember, team.goalkeeper) + "}";
}

}  // namespace

std::string LineupsText(const MatchTeams& teams) {
  return "{\n    \"" + std::string(TeamKey(1)) + "\": " + LineupText(teams.Team(1)) + ",\n    \"" +
         std::string(TeamKey(2)) + "\": " + LineupText(teams.Team(2)) + "\n  }";
}

std::string OfficialsText(const MatchOfficials& officials) {
  std::string text = "{";
  for (const OfficialTextMember& member : kOfficialTextMembers) text += TextMember(member.name, officials.*member.field) + ", ";
  text += "\"" + std::string(kAssistantsMember) + "\": [";
  for (std::size_t i = 0; i < officials.assistants.size(); ++i) {
    if (i > 0) text += ", ";
    AppendJsonString(text, officials.assistants[i]);
  }
  return text + "]}";
}

std::string ShootoutText(const Shootout& shootout) {
  if (!shootout.begun) return "null";
  std::string text = "[";
  for (const Kick& kick : shootout.kicks) text += (text.size() > 1 ? ", \"" : "\"") + KickText(kick) + "\"";
  return text + "]";
}

std::string TeamsText(const MatchTeams& teams) {
  if (teams.Empty()) return "null";
  return "{\n    \"" + std::string(TeamKey(1)) + "\": " + TeamText(teams.Team(1)) + ",\n    \"" +
         std::string(TeamKey(2)) + "\": " + TeamText(teams.Team(2)) + "\n  }";
}

std::string EventsText(const MatchEvents& events) {
  std::vector<std::string> lines;
  for (const MatchEvent& event : events.events) lines.push_back(EventText(event));
  return ListText(lines, "  ");
}

std::string KickOffsText(const MatchEvents& events) {
  std::vector<std::string> lines;
  for (const PeriodKickOff& row : events.kickOffs) {
    const std::array<std::optional<std::int64_t>, kKickOffMembers.size()> values{
        row.period,           row.start,  row.startUtcOffset / kTicksPerSecond, row.end, row.endUtcOffset / kTicksPerSecond,
        row.score1,           row.score2, row.additionalMinutes};
    std::string line = "    {";
    for (std::size_t i = 0; i < values.size(); ++i) {
      const std::string_view name = kKickOffMembers[i].name;
      line += (i > 0 ? ", " : "") + (values[i] ? WholeMember(name, *values[i]) : '"' + std::string(name) + "\": null");
    }
    lines.push_back(line + "}");
  }
  return ListText(lines, "  ");
}

std::string StatisticsText(const MatchStatistics& statistics) {
  std::string text = "{";
  for (const int team : {1, 2}) {
    text += std::string(team == 1 ? "\n" : ",\n") + "    \"" + std::string(TeamKey(team)) + "\": {";
    for (std::size_t i = 0; i < velmarch::kStatistics.size(); ++i) {
      text += (i > 0 ? ", " : "") + WholeMember(velmarch::kStatistics[i].name, statistics.Value(team, i));
    }
    text += "}";
  }
  return text + "\n  }";
}

std::string LocalText(LocalTicks instant) { return LocalInstantText(instant).value_or(""); }

}  // namespace velmarch::journal

namespace velmarch {

std::string JournalText(const MatchState& match, const MatchFormat& format) {
  std::string text = "{\n";
  for (const journal::Field& field : journal::kFields) {
    if (text.size() > 2) text += ",\n";
    text += "  \"" + std::string(field.name) + "\": " + field.write(match, format);
  }
  return text + "\n}\n";
}

}  // namespace velmarch
