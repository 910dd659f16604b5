// The penalty shoot-out: the kicks as the operator records them, and the result the Laws of the
// Game give them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "match_teams.h"

namespace velmarch {

enum class KickResult : std::uint8_t { kScored, kMissed };

// One kick: the team that took it (1 or 2) and what became of it.
struct Kick {
  int team = 1;
  KickResult result = KickResult::kScored;

  friend bool operator==(const Kick&, const Kick&) = default;
};

// A match's shoot-out: whether it has begun, its kicks in the order they were recorded (the order is
// the operator's, not checked), and who kicks first as the coin toss gave it.
struct Shootout {
  // Sudden death can go on for long, but not for ever: a bound on what one match keeps and sends.
  static constexpr std::size_t kMostKicksPerTeam = 50;

  bool begun = false;
  std::vector<Kick> kicks = {};
  // The team the coin toss sent first, 1 or 2; 0 while it is not set, when the first kick recorded
  // tells who kicked first.
  int tossed = 0;

  friend bool operator==(const Shootout&, const Shootout&) = default;
};

// Where a shoot-out stands.
struct ShootoutStanding {
  int kicks1 = 0, kicks2 = 0;
  int goals1 = 0, goals2 = 0;
  // The team whose kick comes next: the one with fewer kicks, else the one that kicks first (1
  // while that is not known).
  int next = 1;
  bool decided = false;
  // 1 or 2 once decided, else 0.
  int winner = 0;

  friend bool operator==(const ShootoutStanding&, const ShootoutStanding&) = default;
};

// The standing under the Laws: after five kicks each the team with more goals wins; before that as
// soon as one team has more goals than the other could reach with the kicks it has left; level
// after five, at the end of the first further round in which one scores and the other does not.
// It depends only on how many kicks each team took and scored, so a corrected kick decides or
// reopens the shoot-out as it would have had it been recorded so.
ShootoutStanding StandingOf(const Shootout& shootout);

// The team that kicks first: the coin toss's, else the first kick's team; 0 before either.
int FirstKicker(const Shootout& shootout);

// How the shoot-out's lines and refusals call a team: its name, else its short name, else "Team 1".
std::string ShootoutTeamName(const MatchTeams& teams, int team);

// Records a kick of team (1 or 2); the sentence that says why not when the shoot-out is decided
// or the team has taken kMostKicksPerTeam. The teams name the winner in it.
Result<void> RecordKick(Shootout& shootout, int team, KickResult result, const MatchTeams& teams = {});

// Sets who kicks first before any kick is taken; the sentence that says why not otherwise.
Result<void> SetFirstKicker(Shootout& shootout, int team);

// Changes what became of team's kick number (from 1) to result; the sentence that says why not
// when the team has not taken that kick.
Result<void> CorrectKick(Shootout& shootout, int team, int number, KickResult result, const MatchTeams& teams = {});

// Takes back the last kick recorded, which reopens a decided shoot-out; false when there is none.
bool UndoLastKick(Shootout& shootout);

// Whether every kick is of team 1 or 2, each team has at most kMostKicksPerTeam and the toss is 0,
// 1 or 2: what recording, correcting and undoing can leave.
bool IsKeepableShootout(const Shootout& shootout);

// "scored" or "missed", as the feeds and the control API write a kick.
std::string_view KickResultName(KickResult result);
std::optional<KickResult> KickResultNamed(std::string_view name);

// The clock face during the shoot-out: "Pens 4-3", and once decided the winner by its short name,
// else its name, else "Team 1": "Pens 6-5 NFR".
std::wstring ShootoutFace(const Shootout& shootout, const MatchTeams& teams = {});

// The line under the kick buttons while the shoot-out runs undecided: "Next kick: Northfield
// Rovers", or "First kick: either team" before the toss and before any kick.
std::wstring NextKickLine(const Shootout& shootout, const MatchTeams& teams = {});

}  // namespace velmarch
