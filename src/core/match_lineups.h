// The line-ups and the officials as every document names them, the checks they pass, and who is on
// the pitch once substitutions are made.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "match_events.h"
#include "match_teams.h"
#include "refusal.h"

namespace velmarch {

// The most players a line-up starts with.
inline constexpr std::size_t kLargestLineup = 11;

// A team's line-up members, as the teams file, the journal and the control API name them.
inline constexpr std::string_view kLineupMember = "lineup";
inline constexpr std::string_view kBenchMember = "bench";
inline constexpr std::string_view kCaptainMember = "captain";
inline constexpr std::string_view kGoalkeeperMember = "goalkeeper";

// The officials' object and its members; the assistants are a list of names.
inline constexpr std::string_view kOfficialsMember = "match";
inline constexpr std::string_view kAssistantsMember = "assistants";

// One text member of the officials.
struct OfficialTextMember {
  std::string_view name;
  std::string MatchOfficials::*field;
};
inline constexpr std::array<OfficialTextMember, 4> kOfficialTextMembers{{
    {"competition", &MatchOfficials::competition},
    {"venue", &MatchOfficials::venue},
    {"referee", &MatchOfficials::referee},
    {"fourthOfficial", &MatchOfficials::fourthOfficial},
}};

// The officials' text member called name, or null.
const OfficialTextMember* OfficialTextNamed(std::string_view name);

// What is wrong with a team's line-up: the member ("lineup", "bench", "captain" or "goalkeeper"),
// the place in its list (0 for the captain and the goalkeeper) and the reason, which names the
// number but never any other text.
struct LineupFault {
  std::string_view member;
  std::size_t index = 0;
  std::string reason;
};

// The first fault of a team's line-up: more than kLargestLineup starters, a number not in the
// squad, a player in the line-up or on the bench twice, a captain or a goalkeeper not in the
// line-up. None when the line-up may stand (an empty one, with no captain or goalkeeper, too).
std::optional<LineupFault> FindLineupFault(const TeamSetup& team);

// The line-up's check as a refusal: "\"lineup\": number 12 is not in the squad".
Result<void> CheckLineup(const TeamSetup& team);

// The officials' check: each text a name (or empty), at most MatchOfficials::kMostAssistants
// assistants, each a name. The refusal names the member: "\"referee\" must not be blank".
Result<void> CheckOfficials(const MatchOfficials& officials);

// Who of a team is on the pitch and on the bench now: the line-up and the bench as given, each
// substitution of the team in the order recorded taking its player off to the bench and its
// player on from the bench onto the pitch (one not on the bench comes on when he replaces a
// player who was on the pitch; a number neither list holds is otherwise left out).
struct PitchAndBench {
  std::vector<int> onPitch;
  std::vector<int> bench;
};
PitchAndBench CurrentPlayers(const TeamSetup& setup, int team, const MatchEvents& events);

}  // namespace velmarch
