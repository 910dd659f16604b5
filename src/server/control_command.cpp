#include "control_command.h"

#include <nlohmann/json.hpp>

#include <array>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "control_body.h"
#include "control_event_teams.h"
#include "match_statistics.h"
#include "control_lineup.h"

namespace velmarch {
namespace {

using control_body::As64Bits;
using control_body::IsWhole;
using control_body::Refused;
using control_body::TeamOf;

struct TargetRow {
  std::string_view action;
  ControlTarget target;
};

constexpr std::array<TargetRow, 11> kTargets{{{"score1", ControlTarget::kScore1},
                                             {"score2", ControlTarget::kScore2},
                                             {"additional", ControlTarget::kAdditional},
                                             {"period", ControlTarget::kPeriod},
                                             {"start", ControlTarget::kStart},
                                             {"shootout", ControlTarget::kShootout},
                                             {"event", ControlTarget::kEvent},
                                             {"teams", ControlTarget::kTeams},
                                             {"statistic", ControlTarget::kStatistic},
                                             {"lineup", ControlTarget::kLineup},
                                             {"match", ControlTarget::kMatch}}};

struct MemberRow {
  std::string_view name;
  ControlOperation operation;
};

// The members each target with a number takes; the first is the one named when a body has none.
std::array<std::optional<MemberRow>, 2> MembersOf(ControlTarget target) {
  switch (target) {
    case ControlTarget::kScore1:
    case ControlTarget::kScore2:
    case ControlTarget::kStatistic:
      return {MemberRow{"add", ControlOperation::kAdd}, MemberRow{"set", ControlOperation::kSet}};
    case ControlTarget::kStart:
      return {MemberRow{"addTenths", ControlOperation::kAdd}, std::nullopt};
    case ControlTarget::kAdditional:
    case ControlTarget::kPeriod:
    case ControlTarget::kShootout:
    case ControlTarget::kEvent:
    case ControlTarget::kTeams:
    case ControlTarget::kLineup:
    case ControlTarget::kMatch:
      break;
  }
  return {MemberRow{"set", ControlOperation::kSet}, std::nullopt};
}

// "\"add\" or \"set\"", as an error sentence names the members a target takes.
std::string MemberList(ControlTarget target) {
  std::string list;
  for (const auto& member : MembersOf(target)) {
    if (!member) continue;
    if (!list.empty()) list += " or ";
    list += "\"" + std::string(member->name) + "\"";
  }
  return list;
}

// The furthest a kick-off may be moved by one command: an hour either way.
constexpr std::int64_t kMaxTenthsMoved = 36'000;

// The member beside "set" that lets a period command restart the period already running.
constexpr std::string_view kRestartMember = "restart";

// A body read as JSON, and whether one of its objects names a member twice (the library would keep
// the last of the two and quietly drop the first).
struct ReadBody {
  nlohmann::json document;
  bool repeatedMember = false;
};

ReadBody ReadJson(std::string_view body) {
  ReadBody read;
  std::vector<std::set<std::string>> namesPerObject;
  const nlohmann::json::parser_callback_t noteNames = [&](int, nlohmann::json::parse_event_t event,
                                                         nlohmann::json& parsed) {
    using Event = nlohmann::json::parse_event_t;
    if (event == Event::object_start) namesPerObject.emplace_back();
    if (event == Event::object_end) namesPerObject.pop_back();
    if (event == Event::key && !namesPerObject.back().insert(parsed.get<std::string>()).second) {
      read.repeatedMember = true;
    }
    return true;
  };
  // No exceptions: a malformed body is an ordinary answer, not an error path.
  read.document = nlohmann::json::parse(body, noteNames, false);
  return read;
}

// The shoot-out's bodies as a refusal spells them out; the sentences never repeat what the client sent.
constexpr std::string_view kShootoutBodies =
    R"(The body must be exactly {"team": 1 or 2, "kick": "scored" or "missed"}, {"undo": true}, )"
    R"({"first": 1 or 2}, or {"team": 1 or 2, "number": N, "kick": "scored" or "missed"} to correct a kick.)";

// Whether a shoot-out body has exactly these members.
bool HasExactly(const nlohmann::json& document, std::initializer_list<std::string_view> names) {
  if (!document.is_object() || document.size() != names.size()) return false;
  for (const std::string_view name : names) {
    if (!document.contains(name)) return false;
  }
  return true;
}

// A shoot-out body, already read as JSON without a repeated member: a kick, the undo, the coin toss
// or the correction of a kick.
ControlParse ParseShootout(const nlohmann::json& document) {
  ControlCommand command;
  command.target = ControlTarget::kShootout;
  if (HasExactly(document, {"undo"})) {
    const nlohmann::json& undo = document.at("undo");
    if (!undo.is_boolean() || !undo.get<bool>()) return Refused(R"("undo" must be true.)");
    command.undo = true;
    return command;
  }
  if (HasExactly(document, {"first"})) {
    const std::optional<int> first = TeamOf(document.at("first"));
    if (!first) return Refused(R"("first" must be 1 or 2.)");
    command.first = *first;
    return command;
  }
  const bool correction = HasExactly(document, {"team", "number", "kick"});
  if (!correction && !HasExactly(document, {"team", "kick"})) return Refused(std::string(kShootoutBodies));
  const std::optional<int> team = TeamOf(document.at("team"));
  if (!team) return Refused(R"("team" must be 1 or 2.)");
  const nlohmann::json& kick = document.at("kick");
  const std::optional<KickResult> result = kick.is_string() ? KickResultNamed(kick.get<std::string>()) : std::nullopt;
  if (!result) return Refused(R"("kick" must be "scored" or "missed".)");
  if (correction) {
    const nlohmann::json& number = document.at("number");
    const std::optional<std::int64_t> value = IsWhole(number) ? As64Bits(number) : std::nullopt;
    if (!value || *value < 1 || *value > static_cast<std::int64_t>(Shootout::kMostKicksPerTeam)) {
      return Refused("\"number\" must be a whole number from 1 to " + std::to_string(Shootout::kMostKicksPerTeam) +
                     ", the kick of the team to correct.");
    }
    command.kickNumber = static_cast<int>(*value);
  }
  command.team = *team;
  command.kick = *result;
  return command;
}

// The names of the counters as a refusal lists them: "shots", "shotsOnTarget", ... or "saves".
std::string StatisticNames() {
  std::string names;
  for (std::size_t i = 0; i < kStatistics.size(); ++i) {
    if (i > 0) names += i + 1 == kStatistics.size() ? " or " : ", ";
    names += "\"" + std::string(kStatistics[i].name) + "\"";
  }
  return names;
}

// A statistic body, already read as JSON without a repeated member: a team, a counter's name and
// "add" or "set" with a whole number; whether the result fits the counter is decided where its
// value is known.
ControlParse ParseStatistic(const nlohmann::json& document) {
  const bool adding = HasExactly(document, {"team", "name", "add"});
  if (!adding && !HasExactly(document, {"team", "name", "set"})) {
    return Refused(R"(The body must be exactly {"team": 1 or 2, "name": a statistic, "add": N} or with "set": N.)");
  }
  const std::optional<int> team = TeamOf(document.at("team"));
  if (!team) return Refused(R"("team" must be 1 or 2.)");
  const nlohmann::json& name = document.at("name");
  const std::optional<std::size_t> statistic =
      name.is_string() ? StatisticNamed(name.get<std::string>()) : std::nullopt;
  if (!statistic) return Refused("\"name\" must be " + StatisticNames() + ".");
  const std::string member = adding ? "add" : "set";
  const nlohmann::json& value = document.at(member);
  if (!IsWhole(value)) return Refused("\"" + member + "\" must be a whole number.");
  const std::optional<std::int64_t> number = As64Bits(value);
  if (!number) return Refused("\"" + member + "\" is out of range.");
  ControlCommand command;
  command.target = ControlTarget::kStatistic;
  command.operation = adding ? ControlOperation::kAdd : ControlOperation::kSet;
  command.value = *number;
  command.team = *team;
  command.statistic = *statistic;
  return command;
}

// Whether a number is one the target may carry at all, whatever the field holds now.
bool WithinCommandBounds(ControlTarget target, std::int64_t value) {
  return target != ControlTarget::kStart || (value >= -kMaxTenthsMoved && value <= kMaxTenthsMoved);
}

// The "restart" member of a period body: absent, true or false; none for any other value.
std::optional<bool> RestartOf(const nlohmann::json& document) {
  const auto member = document.find(kRestartMember);
  if (member == document.end()) return false;
  if (!member->is_boolean()) return std::nullopt;
  return member->get<bool>();
}

}  // namespace

std::optional<ControlTarget> ControlTargetNamed(std::string_view action) {
  for (const TargetRow& row : kTargets) {
    if (row.action == action) return row.target;
  }
  return std::nullopt;
}

ControlParse ParseControlCommand(ControlTarget target, std::string_view body) {
  // The library reads a NUL as the end of the text; whatever follows it would pass unseen.
  if (body.find('\0') != std::string_view::npos) return Refused("The body must not contain a NUL byte.");
  const ReadBody read = ReadJson(body);
  const nlohmann::json& document = read.document;
  if (document.is_discarded()) return Refused("The body is not valid JSON.");
  if (read.repeatedMember) return Refused("The body names a member twice.");
  if (target == ControlTarget::kShootout) return ParseShootout(document);
  if (target == ControlTarget::kEvent) return control_body::ParseEvent(document);
  if (target == ControlTarget::kTeams) return control_body::ParseTeams(document);
  if (target == ControlTarget::kStatistic) return ParseStatistic(document);
  if (target == ControlTarget::kLineup) return control_body::ParseLineup(document);
  if (target == ControlTarget::kMatch) return control_body::ParseOfficials(document);
  const bool takesRestart = target == ControlTarget::kPeriod;
  const bool hasRestart = takesRestart && document.is_object() && document.contains(kRestartMember);
  if (!document.is_object() || document.size() != (hasRestart ? 2U : 1U)) {
    const std::string beside = takesRestart ? " (and \"restart\" beside it)" : "";
    return Refused("The body must be a JSON object with exactly one member, " + MemberList(target) + beside + ".");
  }
  const std::optional<bool> restart = RestartOf(document);
  if (hasRestart && !restart) return Refused("\"restart\" must be true or false.");
  auto member = document.begin();
  if (member.key() == kRestartMember && hasRestart) ++member;
  const std::string& name = member.key();
  const nlohmann::json& value = member.value();
  for (const auto& row : MembersOf(target)) {
    if (!row || row->name != name) continue;
    if (!IsWhole(value)) return Refused("\"" + name + "\" must be a whole number.");
    const std::optional<std::int64_t> number = As64Bits(value);
    if (!number) return Refused("\"" + name + "\" is out of range.");
    if (!WithinCommandBounds(target, *number)) {
      return Refused("\"" + name + "\" may move the kick-off by an hour at most (36000 tenths).");
    }
    return ControlCommand{target, row->operation, *number, hasRestart && *restart, std::nullopt};
  }
  return Refused("Unknown member \"" + name + "\": this command takes " + MemberList(target) + ".");
}

}  // namespace velmarch
