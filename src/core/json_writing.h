// Small writers of compact JSON text shared by the feeds: strings, numbers and member names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velmarch {

// Appends text as a JSON string: quotes, backslashes and control characters escaped, the rest
// (valid UTF-8) copied as it is.
void AppendJsonString(std::string& out, std::string_view text);

// Appends a whole number in decimal.
void AppendNumber(std::string& out, std::int64_t value);

// Appends one "name": prefix, with the comma before every member but the first of an object that
// out begins.
void AppendName(std::string& out, std::string_view name);

}  // namespace velmarch
