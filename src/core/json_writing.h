// Small writers of compact JSON text shared by the feeds: strings, numbers and member names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velmarch {

// Appends text as a JSON string: quotes, backslashes and control characters escaped, the rest
// (valid UTF-8) copied as it is.
void AppendJsonString(std::string& out, std::string_view text);

// Encodes a wide string as UTF-8: one code point per wchar_t, or UTF-16 where wchar_t has 16 bits
// (Windows); what is no Unicode scalar value becomes U+FFFD so the result is always valid UTF-8.
std::string ToUtf8(std::wstring_view text);

// Decodes UTF-8 into a wide string as ToUtf8 takes it; a malformed sequence becomes U+FFFD.
std::wstring FromUtf8(std::string_view text);

// Appends a whole number in decimal.
void AppendNumber(std::string& out, std::int64_t value);

// Appends one "name": prefix, with the comma before every member but the first of an object that
// out begins.
void AppendName(std::string& out, std::string_view name);

}  // namespace velmarch
