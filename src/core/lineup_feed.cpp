/*
 * Writes two JSON documents, one of both teams' players and one of the officials. For the
 * line-ups, each team's setup and the recorded events go through CurrentPlayers, and the lists as
 * given and as they now stand are written by the same helpers. Squad numbers are turned into names
 * at the last step, by looking each one up in the squad. Each object is built in a string of its
 * own, because AppendName decides on a comma by that string's length.
 */
#include "lineup_feed.h"

#include <vector>

#include "json_writing.h"
#include "match_lineups.h"
#include "team_members.h"

namespace velmarch {
namespace {

// Appends a squad player by number, with the name the squad gives him ("" if it has none).
void AppendSquadPlayer(std::string& out, const TeamSetup& team, int number) {
  std::string json = "{";
  AppendName(json, kNumberMember);
  AppendNumber(json, number);
  AppendName(json, kNameMember);
  const SquadPlayer* listed = PlayerNumbered(team, number);
  // A number the squad does not list still yields a player, with an empty name.
  AppendJsonString(json, listed ? listed->name : std::string());
  out += json + '}';
}

// Appends the players of a list of numbers.
void AppendPlayers(std::string& out, const TeamSetup& team, const std::vector<int>& numbers) {
  out += '[';
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (i > 0) out += ',';
    AppendSquadPlayer(out, team, numbers[i]);
  }
  out += ']';
}

// Appends a named player, or null for none (0).
void AppendNamedPlayer(std::string& out, const TeamSetup& team, int number) {
  if (number == 0) {
    out += "null";
  } else {
    AppendSquadPlayer(out, team, number);
  }
}

}  // namespace

std::string LineupsJson(const MatchTeams& teams, const MatchEvents& events) {
  std::string json = "{";
  for (const int team : {1, 2}) {
    const TeamSetup& setup = teams.Team(team);
    const PitchAndBench now = CurrentPlayers(setup, team, events);
    std::string row = "{";
    AppendName(row, kLineupMember);
    AppendPlayers(row, setup, setup.lineup);
    AppendName(row, kBenchMember);
    AppendPlayers(row, setup, setup.bench);
    AppendName(row, kCaptainMember);
    AppendNamedPlayer(row, setup, setup.captain);
    AppendName(row, kGoalkeeperMember);
    AppendNamedPlayer(row, setup, setup.goalkeeper);
    AppendName(row, "onPitch");
    AppendPlayers(row, setup, now.onPitch);
    AppendName(row, "onBench");
    AppendPlayers(row, setup, now.bench);
    // Home finds just the opening brace and gets no comma; away gets one.
    AppendName(json, TeamKey(team));
    json += row + '}';
  }
  return json + '}';
}

std::string OfficialsJson(const MatchOfficials& officials) {
  std::string json = "{";
  for (const OfficialTextMember& member : kOfficialTextMembers) {
    AppendName(json, member.name);
    AppendJsonString(json, officials.*member.field);
  }
  AppendName(json, kAssistantsMember);
  json += '[';
  for (std::size_t i = 0; i < officials.assistants.size(); ++i) {
    // Array elements place their own commas, as AppendName serves members alone.
    if (i > 0) json += ',';
    AppendJsonString(json, officials.assistants[i]);
  }
  return json + "]}";
}

}  // namespace velmarch
