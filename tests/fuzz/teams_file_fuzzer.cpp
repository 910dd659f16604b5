// The teams file reader on any bytes: it never crashes, a refusal names a line of the text and a
// reason, and whatever it accepts are teams in range that the journal keeps as they are.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string_view>

#include "fuzz_check.h"
#include "journal_format.h"
#include "teams_file.h"

using velmarch::fuzz::Require;

namespace {

// Whether a text that is set is a name; a team's own name must be set.
bool NameOrUnset(std::string_view text) { return text.empty() || velmarch::CheckName(text); }

// Whether a team is one the file describes: a name, texts and colours in range, a squad of
// unique numbers.
bool TeamInRange(const velmarch::TeamSetup& team) {
  if (!velmarch::CheckName(team.name) || !NameOrUnset(team.shortName)) return false;
  for (const std::string* colour : {&team.colour, &team.textColour}) {
    if (!colour->empty() && !velmarch::IsColour(*colour)) return false;
  }
  if (team.squad.size() > velmarch::MatchTeams::kLargestSquad) return false;
  std::set<int> numbers;
  return std::ranges::all_of(team.squad, [&](const velmarch::SquadPlayer& player) {
    return player.number >= 1 && player.number <= velmarch::MatchTeams::kHighestNumber &&
           numbers.insert(player.number).second && velmarch::CheckName(player.name);
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const velmarch::TeamsReading reading = velmarch::ReadTeamsText(text);
  if (!reading.teams) {
    Require(!reading.reason.empty(), "a refused file says why");
    const auto lines = std::ranges::count(text, '\n') + 1;
    Require(reading.line >= 0 && reading.line <= lines, "a refusal names a line of the text, or none");
    return 0;
  }
  Require(reading.reason.empty() && reading.line == 0, "accepted teams have no refusal");
  Require(TeamInRange(reading.teams->Team(1)) && TeamInRange(reading.teams->Team(2)), "the teams are in range");
  velmarch::MatchState match;
  match.teams = std::make_shared<const velmarch::MatchTeams>(*reading.teams);
  const velmarch::Result<velmarch::JournalReading> kept = velmarch::ReadJournalText(velmarch::JournalText(match));
  Require(kept && velmarch::TeamsOf(kept->match) == *reading.teams, "the journal keeps the teams as they are");
  return 0;
}
