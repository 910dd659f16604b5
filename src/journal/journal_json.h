// The journal's text read as JSON by nlohmann-json, strictly: a member given twice, an escape the
// journal never writes and a syntax error are each refused in the journal's own words.
#pragma once

#include <nlohmann/json.hpp>

#include <string_view>

#include "refusal.h"

namespace velmarch::journal {

// How a refusal names a member of what ("field \"teams\"" at the top, else "member \"name\" of
// ...") and an item of a list ("player 2 of team \"home\" ...", "event 3 of field \"events\"").
std::string MemberWhat(std::string_view parentWhat, std::string_view name);
std::string ItemWhat(std::string_view listWhat, std::string_view listName, std::size_t item);

// The text as one JSON object, members in the order written. The only escapes are \" and \\ in
// the value of a "name" or "short" member; any other string holding an escape reads as a value
// that is no string (so its member is refused as the wrong kind), and a member name holding one
// is refused. The refusal is a clause such as "the file ends too early".
Result<nlohmann::ordered_json> ReadJournalJson(std::string_view text);

}  // namespace velmarch::journal
