// Reads the event and teams command bodies for ParseControlCommand.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "control_command.h"

namespace velmarch::control_body {

// An event body, already read as JSON without a repeated member: records, edits or deletes one.
ControlParse ParseEvent(const nlohmann::json& document);

// A teams body, already read as JSON without a repeated member: the texts of one team or both.
ControlParse ParseTeams(const nlohmann::json& document);

}  // namespace velmarch::control_body
