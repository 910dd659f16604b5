#include "shootout.h"

#include <algorithm>

namespace velmarch {
namespace {

// The rounds every team takes before sudden death.
constexpr int kRegularRounds = 5;

}  // namespace

ShootoutStanding StandingOf(const Shootout& shootout) {
  ShootoutStanding standing;
  for (const Kick& kick : shootout.kicks) {
    const bool scored = kick.result == KickResult::kScored;
    if (kick.team == 1) {
      ++standing.kicks1;
      standing.goals1 += scored;
    } else {
      ++standing.kicks2;
      standing.goals2 += scored;
    }
  }
  // Whoever kicked first opens every round.
  const int first = shootout.kicks.empty() ? 1 : shootout.kicks.front().team;
  if (standing.kicks1 != standing.kicks2) {
    standing.next = standing.kicks1 < standing.kicks2 ? 1 : 2;
  } else {
    standing.next = first;
  }
  // The kicks each team has left in the round under way: five rounds, then one round at a time.
  // With this the early decision and sudden death are one rule: a team wins once the other cannot
  // reach its goals with the kicks it has left.
  const int rounds = std::max({kRegularRounds, standing.kicks1, standing.kicks2});
  const int left1 = rounds - standing.kicks1;
  const int left2 = rounds - standing.kicks2;
  if (standing.goals1 > standing.goals2 + left2) standing.winner = 1;
  if (standing.goals2 > standing.goals1 + left1) standing.winner = 2;
  standing.decided = standing.winner != 0;
  return standing;
}

std::optional<std::string> RecordKick(Shootout& shootout, int team, KickResult result) {
  if (team != 1 && team != 2) return "The team must be 1 or 2.";
  const ShootoutStanding standing = StandingOf(shootout);
  if (standing.decided) {
    return "The shoot-out is decided: Team " + std::to_string(standing.winner) +
           " has won; undo the last kick to change it.";
  }
  const int taken = team == 1 ? standing.kicks1 : standing.kicks2;
  if (taken >= static_cast<int>(Shootout::kMostKicksPerTeam)) {
    return "Team " + std::to_string(team) + " has taken " + std::to_string(Shootout::kMostKicksPerTeam) +
           " kicks, the most one shoot-out keeps.";
  }
  shootout.kicks.push_back({team, result});
  return std::nullopt;
}

bool UndoLastKick(Shootout& shootout) {
  if (shootout.kicks.empty()) return false;
  shootout.kicks.pop_back();
  return true;
}

std::string_view KickResultName(KickResult result) { return result == KickResult::kScored ? "scored" : "missed"; }

std::optional<KickResult> KickResultNamed(std::string_view name) {
  if (name == "scored") return KickResult::kScored;
  if (name == "missed") return KickResult::kMissed;
  return std::nullopt;
}

std::wstring ShootoutFace(const Shootout& shootout) {
  const ShootoutStanding standing = StandingOf(shootout);
  std::wstring face = L"Pens " + std::to_wstring(standing.goals1) + L"-" + std::to_wstring(standing.goals2);
  if (standing.decided) face += L" Team " + std::to_wstring(standing.winner);
  return face;
}

}  // namespace velmarch
