/*
 * Appends pieces of compact JSON to a string whose braces and brackets the caller writes.
 */
#include "json_writing.h"

#include <cstdint>
#include <charconv>
#include <cstdio>

namespace velmarch {

void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        // UTF-8 bytes from 0x80 up are negative where char is signed and would be escaped without
        // the cast.
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[7];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

void AppendNumber(std::string& out, std::int64_t value) {
  // Room for the lowest value, a sign and 19 digits.
  char digits[20];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

void AppendName(std::string& out, std::string_view name) {
  // A length of 1 means just the opening brace, so an object needs a string of its own.
  out += out.size() > 1 ? ",\"" : "\"";
  out += name;
  out += "\":";
}

}  // namespace velmarch
