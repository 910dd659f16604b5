#include "match_teams.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "team_members.h"

namespace velmarch {
namespace {

// The code points of valid UTF-8, or none.
std::optional<std::u32string> CodePoints(std::string_view text) {
  std::u32string codes;
  for (std::size_t at = 0; at < text.size();) {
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
    codes.push_back(static_cast<char32_t>(code));
    at += length;
  }
  return codes;
}

// C0, DEL, C1, and the line and paragraph separators, which break a caption's line as a line end does.
bool IsControl(char32_t code) {
  return code < 0x20 || (code >= 0x7F && code < 0xA0) || code == 0x2028 || code == 0x2029;
}

// The marks and embeddings that turn the text around them: a name holding one can show reversed on
// air ("\u202eregnirts"), and the words after it with it.
bool IsBidiControl(char32_t code) {
  return code == 0x061C || code == 0x200E || code == 0x200F || (code >= 0x202A && code <= 0x202E) ||
         (code >= 0x2066 && code <= 0x2069);
}

// The spaces of Unicode and the characters that show nothing at all: a name of these only is blank.
bool IsBlank(char32_t code) {
  return code == 0x20 || code == 0xA0 || code == 0x1680 || code == 0x180E || (code >= 0x2000 && code <= 0x200D) ||
         code == 0x202F || code == 0x205F || code == 0x2060 || code == 0x3000 || code == 0xFEFF;
}

// Whether the code points of a text (none: not UTF-8) are those of a name of any release: 1 to
// kLongestName of them without control characters.
Result<void> CheckNameText(const std::optional<std::u32string>& codes) {
  if (!codes || std::ranges::any_of(*codes, IsControl)) return Refusal{"must be UTF-8 text without control characters"};
  if (codes->empty()) return Refusal{"must not be empty"};
  if (codes->size() > MatchTeams::kLongestName) {
    return Refusal{"must be at most " + std::to_string(MatchTeams::kLongestName) + " characters long"};
  }
  return Passed();
}

// The UTF-8 of one code point.
std::string Utf8Of(char32_t code) {
  std::string bytes;
  if (code < 0x80) {
    bytes += static_cast<char>(code);
  } else if (code < 0x800) {
    bytes += static_cast<char>(0xC0 | (code >> 6));
    bytes += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    bytes += static_cast<char>(0xE0 | (code >> 12));
    bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    bytes += static_cast<char>(0xF0 | (code >> 18));
    bytes += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (code & 0x3F));
  }
  return bytes;
}

}  // namespace

Result<void> CheckName(std::string_view text) {
  const std::optional<std::u32string> codes = CodePoints(text);
  if (const Result<void> length = CheckNameText(codes); !length) return length;
  if (std::ranges::any_of(*codes, IsBidiControl)) return Refusal{"must not hold a bidirectional control character"};
  if (std::ranges::all_of(*codes, IsBlank)) return Refusal{"must not be blank"};
  return Passed();
}

Result<std::string> RestoredName(std::string_view text) {
  std::optional<std::u32string> codes = CodePoints(text);
  if (codes) std::erase_if(*codes, IsBidiControl);
  if (const Result<void> length = CheckNameText(codes); !length) return length.Why();
  std::string kept;
  for (const char32_t code : *codes) kept += Utf8Of(code);
  return kept;
}

const TeamTextMember* TeamTextNamed(std::string_view name) {
  const auto found = std::ranges::find(kTeamTextMembers, name, &TeamTextMember::name);
  return found == kTeamTextMembers.end() ? nullptr : &*found;
}

Result<void> CheckTeamText(TeamTextKind kind, std::string_view text) {
  if (kind == TeamTextKind::kName) return CheckName(text);
  if (!IsColour(text)) return Refusal{"must be a colour \"#rrggbb\""};
  return Passed();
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
