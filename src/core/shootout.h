// The penalty shoot-out: the kicks as the operator records them, and the result the Laws of the
// Game give them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmarch {

enum class KickResult : std::uint8_t { kScored, kMissed };

// One kick: the team that took it (1 or 2) and what became of it.
struct Kick {
  int team = 1;
  KickResult result = KickResult::kScored;

  friend bool operator==(const Kick&, const Kick&) = default;
};

// A match's shoot-out: whether it has begun, and its kicks in the order they were recorded (the
// order is the operator's, not checked).
struct Shootout {
  // Sudden death can go on for long, but not for ever: a bound on what one match keeps and sends.
  static constexpr std::size_t kMostKicksPerTeam = 50;

  bool begun = false;
  std::vector<Kick> kicks = {};

  friend bool operator==(const Shootout&, const Shootout&) = default;
};

// Where a shoot-out stands.
struct ShootoutStanding {
  int kicks1 = 0, kicks2 = 0;
  int goals1 = 0, goals2 = 0;
  // The team whose kick comes next: the one with fewer kicks, else the one that kicked first.
  int next = 1;
  bool decided = false;
  // 1 or 2 once decided, else 0.
  int winner = 0;

  friend bool operator==(const ShootoutStanding&, const ShootoutStanding&) = default;
};

// The standing under the Laws: after five kicks each the team with more goals wins; before that as
// soon as one team has more goals than the other could reach with the kicks it has left; level
// after five, at the end of the first further round in which one scores and the other does not.
ShootoutStanding StandingOf(const Shootout& shootout);

// Records a kick of team (1 or 2); the sentence that says why not when the shoot-out is decided
// or the team has taken kMostKicksPerTeam.
std::optional<std::string> RecordKick(Shootout& shootout, int team, KickResult result);

// Takes back the last kick recorded, which reopens a decided shoot-out; false when there is none.
bool UndoLastKick(Shootout& shootout);

// "scored" or "missed", as the feeds and the control API write a kick.
std::string_view KickResultName(KickResult result);
std::optional<KickResult> KickResultNamed(std::string_view name);

// The clock face during the shoot-out: "Pens 4-3", and once decided "Pens 4-3 Team 1".
std::wstring ShootoutFace(const Shootout& shootout);

}  // namespace velmarch
