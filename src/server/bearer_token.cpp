#include "bearer_token.h"

#include <cctype>
#include <cstddef>

namespace velmarch {
namespace {

constexpr std::string_view kScheme = "bearer ";

// Whether text starts with the scheme and its space, the scheme in any case.
bool StartsWithScheme(std::string_view text) {
  if (text.size() < kScheme.size()) return false;
  for (std::size_t i = 0; i < kScheme.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != kScheme[i]) return false;
  }
  return true;
}

// Equality that reads every byte of token whatever it holds.
bool SameInConstantTime(std::string_view token, std::string_view key) {
  unsigned difference = token.size() == key.size() ? 0U : 1U;
  for (std::size_t i = 0; i < token.size(); ++i) {
    const unsigned char expected = key.empty() ? 0 : static_cast<unsigned char>(key[i % key.size()]);
    difference |= static_cast<unsigned char>(token[i]) ^ expected;
  }
  return difference == 0;
}

}  // namespace

bool CarriesBearerKey(const char* authorization, std::string_view key) {
  if (authorization == nullptr || key.empty()) return false;
  std::string_view header(authorization);
  if (!StartsWithScheme(header)) return false;
  std::string_view token = header.substr(kScheme.size());
  while (!token.empty() && token.front() == ' ') token.remove_prefix(1);
  while (!token.empty() && token.back() == ' ') token.remove_suffix(1);
  return SameInConstantTime(token, key);
}

}  // namespace velmarch
