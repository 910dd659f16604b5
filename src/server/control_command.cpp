#include "control_command.h"

#include <nlohmann/json.hpp>

#include <array>
#include <limits>

namespace velmarch {
namespace {

struct TargetRow {
  std::string_view action;
  ControlTarget target;
};

constexpr std::array<TargetRow, 5> kTargets{{{"score1", ControlTarget::kScore1},
                                             {"score2", ControlTarget::kScore2},
                                             {"additional", ControlTarget::kAdditional},
                                             {"period", ControlTarget::kPeriod},
                                             {"start", ControlTarget::kStart}}};

struct MemberRow {
  std::string_view name;
  ControlOperation operation;
};

// The members each target takes; the first is the one named when a body has none.
std::array<std::optional<MemberRow>, 2> MembersOf(ControlTarget target) {
  switch (target) {
    case ControlTarget::kScore1:
    case ControlTarget::kScore2:
      return {MemberRow{"add", ControlOperation::kAdd}, MemberRow{"set", ControlOperation::kSet}};
    case ControlTarget::kStart:
      return {MemberRow{"addTenths", ControlOperation::kAdd}, std::nullopt};
    case ControlTarget::kAdditional:
    case ControlTarget::kPeriod:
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

ControlParse Refused(std::string error) { return {std::nullopt, std::move(error)}; }

}  // namespace

std::optional<ControlTarget> ControlTargetNamed(std::string_view action) {
  for (const TargetRow& row : kTargets) {
    if (row.action == action) return row.target;
  }
  return std::nullopt;
}

ControlParse ParseControlCommand(ControlTarget target, std::string_view body) {
  // No exceptions: a malformed body is an ordinary answer, not an error path.
  const nlohmann::json document = nlohmann::json::parse(body, nullptr, false);
  if (document.is_discarded()) return Refused("The body is not valid JSON.");
  if (!document.is_object() || document.size() != 1) {
    return Refused("The body must be a JSON object with exactly one member, " + MemberList(target) + ".");
  }
  const auto member = document.begin();
  const std::string& name = member.key();
  const nlohmann::json& value = member.value();
  for (const auto& row : MembersOf(target)) {
    if (!row || row->name != name) continue;
    if (!value.is_number_integer()) return Refused("\"" + name + "\" must be a whole number.");
    // Whole numbers beyond 64 bits arrive as unsigned or floating values and are no field's value.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::numeric_limits<std::int64_t>::max()) {
      return Refused("\"" + name + "\" is out of range.");
    }
    return {ControlCommand{target, row->operation, value.get<std::int64_t>(), false, std::nullopt}, {}};
  }
  return Refused("Unknown member \"" + name + "\": this command takes " + MemberList(target) + ".");
}

}  // namespace velmarch
