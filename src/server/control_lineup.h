// Reads the line-up and match (officials) command bodies for ParseControlCommand.
#pragma once

#include <nlohmann/json.hpp>

#include "control_command.h"

namespace velmarch::control_body {

// A lineup body, already read as JSON without a repeated member: {"team": 1 or 2} and one or more
// of "lineup", "bench", "captain" and "goalkeeper".
ControlParse ParseLineup(const nlohmann::json& document);

// A match body, already read as JSON without a repeated member: one or more of the officials' texts
// and "assistants".
ControlParse ParseOfficials(const nlohmann::json& document);

}  // namespace velmarch::control_body
