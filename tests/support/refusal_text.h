// Tests read a Result's refusal as text, so that a table row holds "" for a check that passes.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "refusal.h"

namespace velmarch {

// The refusal's sentence, or "" when there is a value.
template <typename T>
std::string SentenceOf(const Result<T>& result) {
  return result ? std::string() : result.Why().sentence;
}

// The value, or none when refused.
template <typename T>
std::optional<T> ValueOf(const Result<T>& result) {
  return result ? std::optional<T>(*result) : std::nullopt;
}

// Shows a refusal by its sentence in test output.
inline void PrintTo(const Refusal& refusal, std::ostream* out) { *out << "Refusal{\"" << refusal.sentence << "\"}"; }

}  // namespace velmarch
