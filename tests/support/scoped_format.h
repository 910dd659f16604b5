// Plays one test under another match format, and the standard one again after it.
#pragma once

#include <string_view>
#include <utility>

#include "match_format.h"

namespace velmarch::test {

class ScopedFormat {
 public:
  // Takes effect at once; make it before anything that reads the format starts a thread.
  explicit ScopedFormat(std::string_view text) { UseFormat(std::move(*MatchFormat::Parse(text))); }
  ~ScopedFormat() { UseFormat(MatchFormat::Standard()); }
  ScopedFormat(const ScopedFormat&) = delete;
  ScopedFormat& operator=(const ScopedFormat&) = delete;
};

}  // namespace velmarch::test
