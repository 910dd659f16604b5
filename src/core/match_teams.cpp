#include "match_teams.h"

#include <algorithm>
#include <cstdint>

namespace velmarch {
namespace {

// The number of code points of valid UTF-8 with no control character (C0, DEL or C1), or none.
std::optional<std::size_t> PrintableCodePoints(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); ++count) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (lead < 0x80) {
      length = 1, code = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2, code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3, code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4, code = lead & 0x07u;
    } else {
      return std::nullopt;
    }
    if (at + length > text.size()) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
      const auto next = static_cast<unsigned char>(text[at + i]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      code = code << 6 | (next & 0x3Fu);
    }
    // Overlong forms, surrogates and code points beyond Unicode are no UTF-8.
    static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return std::nullopt;
    if (code < 0x20 || (code >= 0x7F && code < 0xA0)) return std::nullopt;
    at += length;
  }
  return count;
}

}  // namespace

std::optional<std::string> NameRefusal(std::string_view text) {
  const std::optional<std::size_t> characters = PrintableCodePoints(text);
  if (!characters) return "must be UTF-8 text without control characters";
  if (*characters == 0) return "must not be empty";
  if (*characters > MatchTeams::kLongestName) {
    return "must be at most " + std::to_string(MatchTeams::kLongestName) + " characters long";
  }
  return std::nullopt;
}

bool IsColour(std::string_view text) {
  return text.size() == 7 && text.front() == '#' &&
         std::all_of(text.begin() + 1, text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
         });
}

const SquadPlayer* PlayerNumbered(const TeamSetup& team, int number) {
  const auto found = std::ranges::find(team.squad, number, &SquadPlayer::number);
  return found == team.squad.end() ? nullptr : &*found;
}

std::string_view TeamKey(int team) { return team == 1 ? "home" : "away"; }

}  // namespace velmarch
