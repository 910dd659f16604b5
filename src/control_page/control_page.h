// The touch page that drives the match from a phone, compiled into the program.
#pragma once

#include <string_view>

namespace velmarch {

// The whole HTML page, UTF-8, as control.html held it at build time.
std::string_view ControlPage();

}  // namespace velmarch
