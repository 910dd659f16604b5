// The line-up graphic's page, compiled into the program so it needs no files at run time.
#pragma once

#include <string_view>

namespace velmarch {

// The whole HTML page, UTF-8, as lineup.html held it at build time.
std::string_view LineupPage();

}  // namespace velmarch
