// The two teams as every graphic names them: names, short names, kit colours and the squad lists.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "refusal.h"

namespace velmarch {

// One player of a squad list.
struct SquadPlayer {
  int number = 0;
  std::string name = {};

  friend bool operator==(const SquadPlayer&, const SquadPlayer&) = default;
};

// One team; a text not set up is empty.
struct TeamSetup {
  std::string name = {};
  std::string shortName = {};
  // "#rrggbb", lower or upper case.
  std::string colour = {};
  std::string textColour = {};
  std::vector<SquadPlayer> squad = {};
  // The starting players and the substitutes by squad number, in the order given; the captain and
  // the goalkeeper are players of the line-up, 0 when not named.
  std::vector<int> lineup = {};
  std::vector<int> bench = {};
  int captain = 0;
  int goalkeeper = 0;

  friend bool operator==(const TeamSetup&, const TeamSetup&) = default;
};

// The match's own particulars and its officials; a text not set is empty.
struct MatchOfficials {
  // The most assistant referees a match names.
  static constexpr std::size_t kMostAssistants = 4;

  std::string competition = {};
  std::string venue = {};
  std::string referee = {};
  std::vector<std::string> assistants = {};
  std::string fourthOfficial = {};

  friend bool operator==(const MatchOfficials&, const MatchOfficials&) = default;
};

// Team 1 is the home team, whose score is the left field; team 2 the away team.
struct MatchTeams {
  // The longest name, in characters (code points).
  static constexpr std::size_t kLongestName = 40;
  // The highest shirt number and the most players a squad list keeps.
  static constexpr int kHighestNumber = 99;
  static constexpr std::size_t kLargestSquad = 60;

  std::array<TeamSetup, 2> teams;
  MatchOfficials officials = {};

  // The setup of team 1 or 2.
  const TeamSetup& Team(int team) const { return teams.at(static_cast<std::size_t>(team - 1)); }
  TeamSetup& Team(int team) { return teams.at(static_cast<std::size_t>(team - 1)); }
  // Whether nothing at all is set up.
  bool Empty() const { return *this == MatchTeams{}; }

  friend bool operator==(const MatchTeams&, const MatchTeams&) = default;
};

// Why a text cannot be a name (of a team, a short name or a player): it must be valid UTF-8 of 1 to
// kLongestName characters without control characters or bidirectional controls, and not blank
// (spaces of any kind and invisible characters only). The refusal is a clause ("must not be empty")
// that never repeats the text.
Result<void> CheckName(std::string_view text);

// A name as a journal of an earlier release may hold it, where blank names and bidirectional
// controls were taken: the controls are dropped, so that a restored name cannot show reversed on
// air, and the rest is checked as names always were (UTF-8, no control characters, the length).
Result<std::string> RestoredName(std::string_view text);

// Whether a text is a colour "#rrggbb".
bool IsColour(std::string_view text);

// The squad player of a team with this shirt number, or null.
const SquadPlayer* PlayerNumbered(const TeamSetup& team, int number);

// "home" and "away", the names the teams file and the feeds give teams 1 and 2.
std::string_view TeamKey(int team);

}  // namespace velmarch
