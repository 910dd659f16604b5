// The line-up and match command bodies: squad numbers and officials' names, checked as far as a
// body can be without the squad.
#include "control_lineup.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "control_body.h"
#include "match_lineups.h"
#include "match_teams.h"

namespace velmarch::control_body {
namespace {

// Turns a parsed lineup or match body into a ControlCommand, or into a refusal whose sentence says
// what the body got wrong. Both parsers first check the body's outer shape, then walk its members,
// handing each value to a helper that returns either the converted value or the refusal. The first
// bad member ends the parse, and the command is assembled only after the loop, so a refused body
// never yields a half-filled one. Each member is judged on its own, without comparing it with the
// others.
constexpr std::string_view kLineupBodies =
    R"(The body must be a JSON object {"team": 1 or 2} with one or more of "lineup", "bench", )"
    R"("captain" and "goalkeeper".)";
constexpr std::string_view kLineupTakes = R"(a lineup command takes "team", "lineup", "bench", "captain" and "goalkeeper".)";
constexpr std::string_view kMatchBodies =
    R"(The body must be a JSON object with one or more of "competition", "venue", "referee", )"
    R"("assistants" and "fourthOfficial".)";
constexpr std::string_view kMatchTakes =
    R"(a match command takes "competition", "venue", "referee", "assistants" and "fourthOfficial".)";

// The command's field for each of the officials' texts, in the order of kOfficialTextMembers.
constexpr std::array<std::optional<std::string> OfficialsCommand::*, kOfficialTextMembers.size()> kCommandTexts{
    &OfficialsCommand::competition, &OfficialsCommand::venue, &OfficialsCommand::referee,
    &OfficialsCommand::fourthOfficial};

// A squad number from lowest (0 where it clears) to the highest; none for anything else.
std::optional<int> SquadNumberOf(const nlohmann::json& value, int lowest) {
  if (!IsWhole(value)) return std::nullopt;
  // The range is tested on the 64-bit value, before the cast: a number too large for an int is
  // refused instead of being narrowed into some other squad number.
  const std::optional<std::int64_t> number = As64Bits(value);
  if (!number || *number < lowest || *number > MatchTeams::kHighestNumber) return std::nullopt;
  return static_cast<int>(*number);
}

// A list of squad numbers, at most most of them.
Result<std::vector<int>> NumbersOf(std::string_view name, const nlohmann::json& value, std::size_t most) {
  // Built up front because two checks share it: the one on the list as a whole and the one on each
  // number.
  const std::string refusal = '"' + std::string(name) + "\" must be a list of at most " + std::to_string(most) +
                              " squad numbers from 1 to " + std::to_string(MatchTeams::kHighestNumber) + ".";
  // An empty list passes and comes back as an empty vector. The size is tested before any item is
  // read, which bounds the loop below.
  if (!value.is_array() || value.size() > most) return Refusal{refusal};
  std::vector<int> numbers;
  for (const nlohmann::json& item : value) {
    // With 1 as the lowest, a 0 in a list is refused, and one bad item refuses the whole list.
    // Order and repeats are kept as given.
    const std::optional<int> number = SquadNumberOf(item, 1);
    if (!number) return Refusal{refusal};
    numbers.push_back(*number);
  }
  return numbers;
}

// A name of the officials, "" clearing it.
Result<std::string> OfficialNameOf(std::string_view what, const nlohmann::json& value) {
  const std::string quoted = std::string(what);
  if (!value.is_string()) return Refusal{quoted + R"( must be text, or "" to clear it.)"};
  const auto& given = value.get_ref<const std::string&>();
  // The empty text skips CheckName because here it is an instruction to clear, not a name.
  if (!given.empty()) {
    if (const Result<void> checked = CheckName(given); !checked) {
      return Refusal{quoted + " " + checked.Why().sentence + R"(, or "" to clear it.)"};
    }
  }
  return given;
}

// The assistants' names, at most MatchOfficials::kMostAssistants, none of them empty.
Result<std::vector<std::string>> AssistantsOf(const nlohmann::json& value) {
  if (!value.is_array() || value.size() > MatchOfficials::kMostAssistants) {
    return Refusal{"\"assistants\" must be a list of at most " + std::to_string(MatchOfficials::kMostAssistants) +
                   " names."};
  }
  std::vector<std::string> names;
  for (const nlohmann::json& item : value) {
    if (!item.is_string()) return Refusal{R"(Each of "assistants" must be text.)"};
    // There is no exception for "" as in OfficialNameOf: a single assistant cannot be cleared, but
    // an empty list is accepted.
    if (const Result<void> checked = CheckName(item.get_ref<const std::string&>()); !checked) {
      return Refusal{"Each of \"assistants\" " + checked.Why().sentence + "."};
    }
    names.push_back(item.get<std::string>());
  }
  return names;
}

}  // namespace

ControlParse ParseLineup(const nlohmann::json& document) {
  // The size test asks for something besides "team": {"team": 1} is refused here, while {"team":
  // 1, "bench": []} goes on to the loop.
  if (!document.is_object() || !document.contains("team") || document.size() < 2) {
    return Refused(std::string(kLineupBodies));
  }
  LineupCommand lineup;
  // "team" may come after the members it applies to, so no branch relies on the team having been
  // read.
  for (const auto& member : document.items()) {
    const std::string& name = member.key();
    const nlohmann::json& value = member.value();
    if (name == "team") {
      const std::optional<int> team = TeamOf(value);
      if (!team) return Refused(R"("team" must be 1 or 2.)");
      lineup.team = *team;
    } else if (name == kLineupMember || name == kBenchMember) {
      const bool starts = name == kLineupMember;
      Result<std::vector<int>> numbers = NumbersOf(name, value, starts ? kLargestLineup : MatchTeams::kLargestSquad);
      if (!numbers) return numbers.Why();
      (starts ? lineup.lineup : lineup.bench) = std::move(*numbers);
    } else if (name == kCaptainMember || name == kGoalkeeperMember) {
      // The lowest is 0 here, not 1 as in the lists, so that 0 can stand for no captain or no
      // goalkeeper.
      const std::optional<int> number = SquadNumberOf(value, 0);
      if (!number) {
        return Refused('"' + name + "\" must be a squad number from 1 to " + std::to_string(MatchTeams::kHighestNumber) +
                       ", or 0 for none.");
      }
      (name == kCaptainMember ? lineup.captain : lineup.goalkeeper) = *number;
    } else {
      return Refused(UnknownMember(name, kLineupTakes));
    }
  }
  ControlCommand command;
  command.target = ControlTarget::kLineup;
  command.lineup = std::move(lineup);
  return command;
}

ControlParse ParseOfficials(const nlohmann::json& document) {
  if (!document.is_object() || document.empty()) return Refused(std::string(kMatchBodies));
  OfficialsCommand officials;
  for (const auto& member : document.items()) {
    const std::string& name = member.key();
    // Handled ahead of the lookup because it holds a list, and kCommandTexts has only single-text
    // fields.
    if (name == kAssistantsMember) {
      Result<std::vector<std::string>> names = AssistantsOf(member.value());
      if (!names) return names.Why();
      officials.assistants = std::move(*names);
      continue;
    }
    const OfficialTextMember* text = OfficialTextNamed(name);
    if (text == nullptr) return Refused(UnknownMember(name, kMatchTakes));
    Result<std::string> given = OfficialNameOf("\"" + name + "\"", member.value());
    if (!given) return given.Why();
    // The entry's distance from the start of kOfficialTextMembers picks the field: the third entry
    // gives index 2, the referee. This needs OfficialTextNamed to point into that same array and
    // both arrays to keep one order. A given "" is stored as a present, empty text, distinct from
    // a member left out, which stays unset.
    officials.*kCommandTexts.at(static_cast<std::size_t>(text - kOfficialTextMembers.data())) = std::move(*given);
  }
  ControlCommand command;
  command.target = ControlTarget::kMatch;
  command.officials = std::move(officials);
  return command;
}

}  // namespace velmarch::control_body
