// A team's members as every document names them (the teams file, the journal, the feeds and the
// control API): each member once, with the field it fills and the check its value passes.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "match_teams.h"
#include "refusal.h"

namespace velmarch {

// What a team's text holds, and so how it is checked.
enum class TeamTextKind {
  kName,    // checked with CheckName
  kColour,  // checked with IsColour
};

// One text member of a team.
struct TeamTextMember {
  std::string_view name;
  std::string TeamSetup::*field;
  TeamTextKind kind;
  // Whether a teams file must give it.
  bool required;
};

// The texts in the order the documents write them.
inline constexpr std::array<TeamTextMember, 4> kTeamTextMembers{{
    {"name", &TeamSetup::name, TeamTextKind::kName, true},
    {"short", &TeamSetup::shortName, TeamTextKind::kName, false},
    {"colour", &TeamSetup::colour, TeamTextKind::kColour, false},
    {"textColour", &TeamSetup::textColour, TeamTextKind::kColour, false},
}};

// The member after the texts that lists the squad, and the members of each squad player, whose
// "number" runs from 1 to MatchTeams::kHighestNumber and whose "name" is a name.
inline constexpr std::string_view kSquadMember = "squad";
inline constexpr std::string_view kNumberMember = "number";
inline constexpr std::string_view kNameMember = "name";

// Whether a squad number is one a team may give a player.
constexpr bool IsSquadNumber(long long number) { return number >= 1 && number <= MatchTeams::kHighestNumber; }

// The text member called name, or null.
const TeamTextMember* TeamTextNamed(std::string_view name);

// Whether text may be a team's text of kind: a name's refusal is CheckName's clause; a colour's
// is "must be a colour \"#rrggbb\"". Each document words the refusal around the clause.
Result<void> CheckTeamText(TeamTextKind kind, std::string_view text);

}  // namespace velmarch
