// The path and query of a request target as the routes see them.
#pragma once

#include <string>
#include <string_view>

namespace velmarch {

// The path of an origin-form target ("/a/b?q"): everything before the query or fragment, with each
// run of slashes taken as one, so that a client whose base address ends in "/" reaches the same
// route. Not decoded, case kept.
std::string NormalisedPath(std::string_view target);

// The query of a target: what follows the first "?" up to any fragment; empty when there is none.
std::string_view QueryOf(std::string_view target);

// Whether the query holds the parameter name=value exactly (as in "a=1&heartbeat=1").
bool QueryHas(std::string_view query, std::string_view name, std::string_view value);

}  // namespace velmarch
