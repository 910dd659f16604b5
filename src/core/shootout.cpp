/*
 * Keeps the rules of a penalty shoot-out over a plain list of kicks. Nothing derived is stored:
 * StandingOf counts the whole list afresh on every call, so recording, correcting and undoing only
 * edit the list, and the score, the next team and the winner follow. The functions that can refuse
 * return a sentence and leave the shoot-out as it was. None of them reads or sets begun; that is
 * left to the caller.
 */
#include "shootout.h"

#include <algorithm>

#include "json_writing.h"

namespace velmarch {
namespace {

// The rounds every team takes before sudden death.
constexpr int kRegularRounds = 5;

// "Team 1" or "Team 2", how the shoot-out calls a team nothing names.
std::string NumberedTeam(int team) { return "Team " + std::to_string(team); }

// The face's call of a team: its short name, else its name, else "Team 1".
std::string ShortTeamName(const MatchTeams& teams, int team) {
  const TeamSetup& setup = teams.Team(team);
  if (!setup.shortName.empty()) return setup.shortName;
  return setup.name.empty() ? NumberedTeam(team) : setup.name;
}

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
  // Whoever kicks first opens every round.
  const int first = FirstKicker(shootout);
  // The team behind in kicks comes next, whatever the order recorded: after 3 kicks to 2 it is
  // team 2.
  if (standing.kicks1 != standing.kicks2) {
    standing.next = standing.kicks1 < standing.kicks2 ? 1 : 2;
  } else {
    standing.next = first == 0 ? 1 : first;
  }
  // The kicks each team has left in the round under way: five rounds, then one round at a time.
  // With this the early decision and sudden death are one rule: a team wins once the other cannot
  // reach its goals with the kicks it has left.
  const int rounds = std::max({kRegularRounds, standing.kicks1, standing.kicks2});
  // With 3-0 after three kicks each, team 2 has 2 left and 3 > 0 + 2 decides it. At 5-4 after six
  // kicks to five, rounds is 6 and team 2 has 1 left, so 5 > 4 + 1 fails and play goes on; a miss
  // leaves it 0 and team 1 wins.
  const int left1 = rounds - standing.kicks1;
  const int left2 = rounds - standing.kicks2;
  // Neither count left is below 0, so at most one of these two tests can hold.
  if (standing.goals1 > standing.goals2 + left2) standing.winner = 1;
  if (standing.goals2 > standing.goals1 + left1) standing.winner = 2;
  standing.decided = standing.winner != 0;
  return standing;
}

int FirstKicker(const Shootout& shootout) {
  if (shootout.tossed != 0) return shootout.tossed;
  return shootout.kicks.empty() ? 0 : shootout.kicks.front().team;
}

std::string ShootoutTeamName(const MatchTeams& teams, int team) {
  const TeamSetup& setup = teams.Team(team);
  if (!setup.name.empty()) return setup.name;
  return setup.shortName.empty() ? NumberedTeam(team) : setup.shortName;
}

Result<void> RecordKick(Shootout& shootout, int team, KickResult result, const MatchTeams& teams) {
  if (team != 1 && team != 2) return Refusal{"The team must be 1 or 2."};
  // The standing before this kick; the kick that decides the shoot-out is accepted and the one
  // after it refused.
  const ShootoutStanding standing = StandingOf(shootout);
  if (standing.decided) {
    return Refusal{"The shoot-out is decided: " + ShootoutTeamName(teams, standing.winner) +
                   " has won; undo the last kick to change it."};
  }
  const int taken = team == 1 ? standing.kicks1 : standing.kicks2;
  if (taken >= static_cast<int>(Shootout::kMostKicksPerTeam)) {
    return Refusal{ShootoutTeamName(teams, team) + " has taken " + std::to_string(Shootout::kMostKicksPerTeam) +
                   " kicks, the most one shoot-out keeps."};
  }
  shootout.kicks.push_back({team, result});
  return Passed();
}

Result<void> SetFirstKicker(Shootout& shootout, int team) {
  if (team != 1 && team != 2) return Refusal{"The team must be 1 or 2."};
  // Undoing every kick opens the choice again.
  if (!shootout.kicks.empty()) return Refusal{"A kick has been taken; who kicks first can no longer change."};
  shootout.tossed = team;
  return Passed();
}

Result<void> CorrectKick(Shootout& shootout, int team, int number, KickResult result, const MatchTeams& teams) {
  if (team != 1 && team != 2) return Refusal{"The team must be 1 or 2."};
  int seen = 0;
  for (Kick& kick : shootout.kicks) {
    // The count moves only on this team's kicks: with kicks by 1, 2, 1, number 2 of team 1 is the
    // third in the list. A number below 1 matches none. When the loop ends without a match, seen
    // is the team's total, which the refusals below quote.
    if (kick.team == team && ++seen == number) {
      kick.result = result;
      return Passed();
    }
  }
  const std::string name = ShootoutTeamName(teams, team);
  if (seen == 0) return Refusal{name + " has taken no kick yet; there is none to correct."};
  return Refusal{name + " has taken " + std::to_string(seen) + (seen == 1 ? " kick" : " kicks") + "; there is no kick " +
                 std::to_string(number) + " to correct."};
}

bool UndoLastKick(Shootout& shootout) {
  if (shootout.kicks.empty()) return false;
  // The toss stays. Without one, undoing the only kick makes the first kicker unknown again.
  shootout.kicks.pop_back();
  return true;
}

bool IsKeepableShootout(const Shootout& shootout) {
  if (shootout.tossed < 0 || shootout.tossed > 2) return false;
  std::size_t kicks1 = 0, kicks2 = 0;
  for (const Kick& kick : shootout.kicks) {
    if (kick.team != 1 && kick.team != 2) return false;
    ++(kick.team == 1 ? kicks1 : kicks2);
  }
  return kicks1 <= Shootout::kMostKicksPerTeam && kicks2 <= Shootout::kMostKicksPerTeam;
}

std::string_view KickResultName(KickResult result) { return result == KickResult::kScored ? "scored" : "missed"; }

// The reverse of KickResultName; the match is exact, so "Scored" gives nothing.
std::optional<KickResult> KickResultNamed(std::string_view name) {
  if (name == "scored") return KickResult::kScored;
  if (name == "missed") return KickResult::kMissed;
  return std::nullopt;
}

std::wstring ShootoutFace(const Shootout& shootout, const MatchTeams& teams) {
  const ShootoutStanding standing = StandingOf(shootout);
  std::wstring face = L"Pens " + std::to_wstring(standing.goals1) + L"-" + std::to_wstring(standing.goals2);
  if (standing.decided) face += L" " + FromUtf8(ShortTeamName(teams, standing.winner));
  return face;
}

std::wstring NextKickLine(const Shootout& shootout, const MatchTeams& teams) {
  // Asked before the standing, whose next is 1 even when nobody is known to kick first.
  if (FirstKicker(shootout) == 0) return L"First kick: either team";
  return L"Next kick: " + FromUtf8(ShootoutTeamName(teams, StandingOf(shootout).next));
}

}  // namespace velmarch
