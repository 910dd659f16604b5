// The readers' shared pieces: whole numbers, the team of 1 or 2, and refusals.
#include "control_body.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace velmarch::control_body {

// The parse that refuses a body with sentence, the operator's.
ControlParse Refused(std::string sentence) { return Refusal{std::move(sentence)}; }

// Whether a JSON number has no fractional part: some clients write every number as a float.
bool IsWhole(const nlohmann::json& value) {
  if (!value.is_number_float()) return value.is_number();
  const double number = value.get<double>();
  return std::isfinite(number) && std::trunc(number) == number;
}

// The whole number as 64 bits, or none beyond them.
std::optional<std::int64_t> As64Bits(const nlohmann::json& value) {
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return static_cast<std::int64_t>(number);
  }
  if (value.is_number_integer()) return value.get<std::int64_t>();
  // 2^63 itself is out of range; every whole double below it converts exactly.
  constexpr double kLimit = 9223372036854775808.0;
  const double number = value.get<double>();
  if (number < -kLimit || number >= kLimit) return std::nullopt;
  return static_cast<std::int64_t>(number);
}

// The team of a kick: 1 or 2, written as a whole number (1.0 counts as 1); none for anything else.
std::optional<int> TeamOf(const nlohmann::json& value) {
  if (!IsWhole(value)) return std::nullopt;
  const std::optional<std::int64_t> number = As64Bits(value);
  if (!number || (*number != 1 && *number != 2)) return std::nullopt;
  return static_cast<int>(*number);
}

// How a refusal names a member the command does not take: by its name only when that is a short
// plain word, so that no refusal repeats text a client could shape at will.
std::string UnknownMember(const std::string& name, std::string_view takes) {
  constexpr std::size_t kLongestNamed = 24;
  const bool plain = !name.empty() && name.size() <= kLongestNamed && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  });
  return (plain ? "Unknown member \"" + name + "\"" : std::string("An unknown member")) + ": " + std::string(takes);
}

}  // namespace velmarch::control_body
