// The paths of the control page: the page itself and the files it loads.
#pragma once

#include <string>

#include "control_target.h"
#include "route_table.h"

namespace velmarch {

// Adds GET and HEAD of /control (the page) and of /control/NAME for each of the page's files, all
// with the headers that keep the page to this server's own script and style.
void AddControlPageRoutes(RouteTable& routes, const ControlSettings& control, const std::string& serverName);

}  // namespace velmarch
