#include "match_result.h"

#include "event_feed.h"
#include "json_writing.h"
#include "match_feed.h"
#include "match_phase.h"
#include "played_periods.h"

namespace velmarch {
namespace {

// What the match is at: the running period's name, "Half-time" or "Break" between periods, "Full
// time" once over; "" before kick-off.
std::string StatusText(const MatchState& state) {
  const MatchPhase phase = PhaseOf(state);
  switch (phase.phase) {
    case Phase::kPlaying: return ActiveFormat().EntryName(state.period);
    case Phase::kBreak: return phase.halfTime ? "Half-time" : "Break";
    case Phase::kFullTime: return "Full time";
    case Phase::kBefore: break;
  }
  return {};
}

// A JSON boolean.
const char* JsonBool(bool value) { return value ? "true" : "false"; }

// The goals in the order of their minutes, each with its team, minute, scorer and marks.
std::string GoalsJson(const MatchEvents& events) {
  std::string json = "[";
  for (const MatchEvent& event : InMinuteOrder(events.events)) {
    if (event.type != EventType::kGoal) continue;
    // Each object its own text: AppendName puts a comma before every member of a longer one.
    std::string goal = "{";
    AppendName(goal, "team");
    AppendNumber(goal, event.team);
    AppendName(goal, "minute");
    AppendJsonString(goal, event.minute);
    AppendName(goal, "player");
    AppendJsonString(goal, PlayerText(event.player));
    AppendName(goal, "ownGoal");
    goal += JsonBool(event.ownGoal);
    AppendName(goal, "penalty");
    goal += JsonBool(event.penalty);
    json += (json.size() > 1 ? "," : "") + goal + '}';
  }
  return json + ']';
}

// The shoot-out's score and winner, or null before it has begun.
std::string PenaltiesJson(const std::optional<ShootoutStanding>& penalties) {
  if (!penalties) return "null";
  std::string json = "{";
  AppendName(json, "goals1");
  AppendNumber(json, penalties->goals1);
  AppendName(json, "goals2");
  AppendNumber(json, penalties->goals2);
  AppendName(json, "decided");
  json += JsonBool(penalties->decided);
  AppendName(json, "winner");
  AppendNumber(json, penalties->winner);
  return json + '}';
}

}  // namespace

MatchResult ResultOf(const MatchState& state) {
  // While extra time runs its score is not yet the one after it.
  MatchResult result{.score1 = state.score1, .score2 = state.score2,
                     .afterExtraTime = PlayedExtraTime(PlayedPeriods(state)) &&
                                       !IsExtraTimePeriod(state.period)};
  if (state.shootout.begun) result.penalties = StandingOf(state.shootout);
  return result;
}

std::string TeamNameOrNumber(const MatchTeams& teams, int team) {
  const std::string& name = teams.Team(team).name;
  return name.empty() ? "Team " + std::to_string(team) : name;
}

std::string ResultHeadline(const MatchState& state) {
  const MatchTeams& teams = TeamsOf(state);
  const MatchResult result = ResultOf(state);
  std::string line = TeamNameOrNumber(teams, 1) + " " + std::to_string(result.score1) + " - " +
                     std::to_string(result.score2) + " " + TeamNameOrNumber(teams, 2);
  if (result.afterExtraTime) line += ", a.e.t.";
  if (result.penalties) {
    line += ", " + std::to_string(result.penalties->goals1) + "-" + std::to_string(result.penalties->goals2) +
            (result.penalties->decided ? " on penalties" : " on penalties so far");
  }
  return line;
}

std::string ResultJson(const MatchSnapshot& snapshot) {
  const MatchState& state = snapshot.state;
  const MatchResult result = ResultOf(state);
  std::string json = "{";
  AppendName(json, "teams");
  json += TeamsJson(TeamsOf(state));
  AppendName(json, "score1");
  AppendNumber(json, result.score1);
  AppendName(json, "score2");
  AppendNumber(json, result.score2);
  AppendName(json, "afterExtraTime");
  json += JsonBool(result.afterExtraTime);
  AppendName(json, "penalties");
  json += PenaltiesJson(result.penalties);
  AppendName(json, "status");
  AppendJsonString(json, StatusText(state));
  AppendName(json, "goals");
  json += GoalsJson(EventsOf(state));
  AppendName(json, "headline");
  AppendJsonString(json, ResultHeadline(state));
  return json + '}';
}

}  // namespace velmarch
