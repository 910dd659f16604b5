// The journal reader on any bytes: it never crashes, and whatever it accepts is a match in range
// for the format it names, with a shoot-out the program could have recorded and corrected, teams
// and events the console could hold, that writes back to a text it reads as the same match of the
// same format.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string_view>

#include "fuzz_check.h"
#include "journal_format.h"

using velmarch::fuzz::Require;

namespace {

// Whether a shoot-out is one recording, correcting and undoing could have left: kicks of team 1 or 2
// within the bound, in any order and with any results, and a coin toss only once it has begun.
bool Recordable(const velmarch::Shootout& shootout) {
  return velmarch::IsKeepableShootout(shootout) && (shootout.begun || shootout.tossed == 0);
}

// Whether a text that is set is a name.
bool NameOrUnset(std::string_view text) { return text.empty() || velmarch::CheckName(text); }

// Whether the teams are ones the teams file and the control API could have set up.
bool TeamsInRange(const velmarch::MatchTeams& teams) {
  for (const velmarch::TeamSetup& team : teams.teams) {
    if (!NameOrUnset(team.name) || !NameOrUnset(team.shortName)) return false;
    for (const std::string* colour : {&team.colour, &team.textColour}) {
      if (!colour->empty() && !velmarch::IsColour(*colour)) return false;
    }
    if (team.squad.size() > velmarch::MatchTeams::kLargestSquad) return false;
    std::set<int> numbers;
    for (const velmarch::SquadPlayer& player : team.squad) {
      if (player.number < 1 || player.number > velmarch::MatchTeams::kHighestNumber) return false;
      if (!numbers.insert(player.number).second || !velmarch::CheckName(player.name)) return false;
    }
  }
  return true;
}

// Whether a player is one an event can name.
bool PlayerInRange(const velmarch::EventPlayer& player) {
  return player.number >= 0 && player.number <= velmarch::MatchTeams::kHighestNumber && NameOrUnset(player.name);
}

// Whether the events are ones the console could have recorded, within its bounds.
bool EventsInRange(const velmarch::MatchEvents& events, const velmarch::MatchFormat& format) {
  int previous = 0;
  std::size_t others = 0;
  for (const velmarch::MatchEvent& event : events.events) {
    if (event.id <= previous || event.id > events.lastId || (event.team != 1 && event.team != 2)) return false;
    if (!(event.minute.empty() || velmarch::IsEventMinute(event.minute))) return false;
    if (!PlayerInRange(event.player) || !PlayerInRange(event.playerOn)) return false;
    // A mark set only where its kind of event takes it.
    const auto setOnly = [](bool mark) { return mark ? std::optional<bool>(true) : std::nullopt; };
    const velmarch::EventMarks marks{setOnly(event.ownGoal), setOnly(event.penalty), setOnly(event.secondYellow)};
    if (!velmarch::CheckMarks(event.type, marks)) return false;
    previous = event.id;
    if (event.type != velmarch::EventType::kGoal) ++others;
  }
  if (velmarch::GoalCount(events, 1) > 999 || velmarch::GoalCount(events, 2) > 999) return false;
  if (others > velmarch::MatchEvents::kMostOtherEvents) return false;
  std::set<velmarch::Period> periods;
  return std::ranges::all_of(events.kickOffs, [&](const velmarch::PeriodKickOff& row) {
    return row.period >= 1 && row.period <= format.LastPeriod() && row.start >= 0 && periods.insert(row.period).second;
  });
}

// Whether two matches hold the same values, teams and events compared by content.
bool SameMatch(velmarch::MatchState a, velmarch::MatchState b) {
  const bool sameTeams = velmarch::TeamsOf(a) == velmarch::TeamsOf(b);
  const bool sameEvents = velmarch::EventsOf(a) == velmarch::EventsOf(b);
  a.teams = b.teams = nullptr;
  a.events = b.events = nullptr;
  return sameTeams && sameEvents && a == b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const velmarch::Result<velmarch::JournalReading> reading = velmarch::ReadJournalText(text);
  if (!reading) {
    Require(!reading.Why().sentence.empty(), "a refused journal says why");
    return 0;
  }
  const velmarch::MatchFormatParse parsed = velmarch::MatchFormat::Parse(reading->formatName);
  Require(parsed && parsed->Name() == reading->formatName, "the format named is a canonical one");
  const velmarch::MatchFormat& format = *parsed;
  const velmarch::MatchState& match = reading->match;
  Require(match.period >= 0 && match.period <= format.LastPeriod(), "period is one of the format's");
  Require(match.start >= 0, "start is not negative");
  Require(match.score1 >= 0 && match.score1 <= 999 && match.score2 >= 0 && match.score2 <= 999,
          "scores are 0 to 999");
  Require(match.additionalMinutes >= 0 && match.additionalMinutes <= 99, "additional minutes are 0 to 99");
  Require(match.additionalPeriod == 0 || match.additionalPeriod == match.period,
          "the additional minutes belong to no period or to the one that runs");
  Require(!match.shootout.begun || format.HasPenalties(), "a shoot-out only in a format that has one");
  Require(match.shootout.begun || match.shootout.kicks.empty(), "kicks only once the shoot-out has begun");
  Require(match.shootout.kicks.size() <= 2 * velmarch::Shootout::kMostKicksPerTeam && Recordable(match.shootout),
          "the kicks are ones the program could have recorded");
  Require(!match.teams || !match.teams->Empty(), "teams that hold nothing are null");
  Require(!match.events || *match.events != velmarch::MatchEvents{}, "events that hold nothing are null");
  Require(TeamsInRange(velmarch::TeamsOf(match)), "the teams are ones the program could have set up");
  Require(EventsInRange(velmarch::EventsOf(match), format), "the events are ones the program could have recorded");
  const velmarch::Result<velmarch::JournalReading> again = velmarch::ReadJournalText(velmarch::JournalText(match, format));
  Require(again && SameMatch(again->match, match) && again->formatName == reading->formatName,
          "the match written back reads as the same match of the same format");
  return 0;
}
