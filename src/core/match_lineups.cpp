/*
 * Checks a team's line-up and the officials' names, and replays substitutions to tell who is on
 * the pitch. FindLineupFault finds the first fault and returns it as data, and CheckLineup words
 * it as a refusal. The functions share no state and leave their arguments unchanged, so they need
 * no order of calls; CurrentPlayers does not run the checks itself.
 */
#include "match_lineups.h"

#include <algorithm>
#include <set>

namespace velmarch {
namespace {

// Whether a list holds number.
bool Holds(const std::vector<int>& numbers, int number) { return std::ranges::find(numbers, number) != numbers.end(); }

// The fault of a named captain or goalkeeper: one must start.
std::optional<LineupFault> OutsideLineup(const TeamSetup& team, std::string_view member, int number) {
  // 0 means that nobody is named, which passes even with an empty line-up.
  if (number == 0 || Holds(team.lineup, number)) return std::nullopt;
  return LineupFault{member, 0, "number " + std::to_string(number) + " is not in the line-up"};
}

}  // namespace

const OfficialTextMember* OfficialTextNamed(std::string_view name) {
  const auto found = std::ranges::find(kOfficialTextMembers, name, &OfficialTextMember::name);
  return found == kOfficialTextMembers.end() ? nullptr : &*found;
}

std::optional<LineupFault> FindLineupFault(const TeamSetup& team) {
  // The index counts from 0, so with 12 starters the fault's index 11 points at the twelfth, the
  // first one too many.
  if (team.lineup.size() > kLargestLineup) {
    return LineupFault{kLineupMember, kLargestLineup,
                       "more than " + std::to_string(kLargestLineup) + " players start"};
  }
  // One set serves both lists, so a starter named again on the bench is a fault too: line-up 4, 9
  // with bench 9 gives bench, index 0.
  std::set<int> seen;
  for (const auto& [member, numbers] : {std::pair{kLineupMember, &team.lineup}, std::pair{kBenchMember, &team.bench}}) {
    for (std::size_t i = 0; i < numbers->size(); ++i) {
      const int number = (*numbers)[i];
      if (!PlayerNumbered(team, number)) {
        return LineupFault{member, i, "number " + std::to_string(number) + " is not in the squad"};
      }
      if (!seen.insert(number).second) {
        return LineupFault{member, i, "number " + std::to_string(number) + " is named twice"};
      }
    }
  }
  if (auto fault = OutsideLineup(team, kCaptainMember, team.captain)) return fault;
  return OutsideLineup(team, kGoalkeeperMember, team.goalkeeper);
}

Result<void> CheckLineup(const TeamSetup& team) {
  const std::optional<LineupFault> fault = FindLineupFault(team);
  if (!fault) return Passed();
  return Refusal{'"' + std::string(fault->member) + "\": " + fault->reason};
}

Result<void> CheckOfficials(const MatchOfficials& officials) {
  for (const OfficialTextMember& member : kOfficialTextMembers) {
    const std::string& text = officials.*member.field;
    if (text.empty()) continue;
    if (const auto checked = CheckName(text); !checked) {
      return Refusal{'"' + std::string(member.name) + "\" " + checked.Why().sentence};
    }
  }
  if (officials.assistants.size() > MatchOfficials::kMostAssistants) {
    return Refusal{"\"assistants\" names more than " + std::to_string(MatchOfficials::kMostAssistants) + " officials"};
  }
  // Unlike the text members above, an empty entry is not skipped here but goes to CheckName.
  for (const std::string& assistant : officials.assistants) {
    if (const auto checked = CheckName(assistant); !checked) {
      return Refusal{"each of \"assistants\" " + checked.Why().sentence};
    }
  }
  return Passed();
}

PitchAndBench CurrentPlayers(const TeamSetup& setup, int team, const MatchEvents& events) {
  PitchAndBench now{setup.lineup, setup.bench};
  for (const MatchEvent& event : events.events) {
    if (event.type != EventType::kSubstitution || event.team != team) continue;
    const int off = event.player.number;
    const int on = event.playerOn.number;
    // Worked out before the lists change, as the player coming on is judged by it after off has
    // left the pitch.
    const bool offPlayed = off != 0 && Holds(now.onPitch, off);
    if (offPlayed) {
      std::erase(now.onPitch, off);
      if (!Holds(now.bench, off)) now.bench.push_back(off);
    }
    // With 1, 7 on the pitch and 12 on the bench, 12 for 7 leaves 1, 12 and 7. As 7 is now on the
    // bench, a later event can bring him on again.
    if (on != 0 && !Holds(now.onPitch, on) && (offPlayed || Holds(now.bench, on))) {
      std::erase(now.bench, on);
      now.onPitch.push_back(on);
    }
  }
  return now;
}

}  // namespace velmarch
