// What every control command body's reader shares: whole numbers, the team of 1 or 2, and refusals.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "control_command.h"

namespace velmarch::control_body {

// The parse that refuses a body with sentence, the operator's.
ControlParse Refused(std::string sentence);

// Whether a JSON number has no fractional part: some clients write every number as a float.
bool IsWhole(const nlohmann::json& value);

// The whole number as 64 bits, or none beyond them.
std::optional<std::int64_t> As64Bits(const nlohmann::json& value);

// The team of a kick: 1 or 2, written as a whole number (1.0 counts as 1); none for anything else.
std::optional<int> TeamOf(const nlohmann::json& value);

// How a refusal names a member the command does not take: by its name only when that is a short
// plain word, so that no refusal repeats text a client could shape at will.
std::string UnknownMember(const std::string& name, std::string_view takes);

}  // namespace velmarch::control_body
