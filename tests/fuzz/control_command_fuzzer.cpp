// Control request bodies on any bytes, for every command: they never crash, a refusal is a sentence,
// and an accepted command is exactly what the body says when it is written out again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "control_command.h"
#include "fuzz_check.h"

using velmarch::fuzz::Require;

namespace {

constexpr velmarch::ControlTarget kTargets[] = {velmarch::ControlTarget::kScore1,     velmarch::ControlTarget::kScore2,
                                                velmarch::ControlTarget::kAdditional, velmarch::ControlTarget::kPeriod,
                                                velmarch::ControlTarget::kStart,      velmarch::ControlTarget::kShootout};

// The member that names an operation for a target, as a body spells it.
std::string MemberOf(velmarch::ControlTarget target, velmarch::ControlOperation operation) {
  if (target == velmarch::ControlTarget::kStart) return "addTenths";
  return operation == velmarch::ControlOperation::kAdd ? "add" : "set";
}

// The body that asks for exactly the command, as a client would write it.
std::string BodyOf(const velmarch::ControlCommand& command) {
  if (command.target == velmarch::ControlTarget::kShootout) {
    if (command.undo) return R"({"undo":true})";
    return "{\"team\":" + std::to_string(command.team) + ",\"kick\":\"" +
           std::string(velmarch::KickResultName(command.kick)) + "\"}";
  }
  const std::string restart = command.restart ? ",\"restart\":true" : "";
  return "{\"" + MemberOf(command.target, command.operation) + "\":" + std::to_string(command.value) + restart + "}";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  for (const velmarch::ControlTarget target : kTargets) {
    const velmarch::ControlParse parse = velmarch::ParseControlCommand(target, body);
    if (!parse.command) {
      Require(!parse.error.empty() && parse.error.back() == '.', "a refusal is a sentence");
      continue;
    }
    Require(parse.error.empty(), "an accepted body has no error");
    Require(parse.command->target == target, "the command is for the path's target");
    if (target == velmarch::ControlTarget::kShootout) {
      Require(parse.command->undo ? parse.command->team == 0 : parse.command->team == 1 || parse.command->team == 2,
              "a kick is for team 1 or 2, an undo for none");
    }
    const velmarch::ControlParse reread = velmarch::ParseControlCommand(target, BodyOf(*parse.command));
    Require(reread.command == parse.command, "the command written out again reads the same");
  }
  return 0;
}
