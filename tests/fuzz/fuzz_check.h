// Stops a fuzz target on a broken property, so that libFuzzer keeps the input as a crash.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace velmarch::fuzz {

// Aborts with what was expected when it does not hold; works in every build type, unlike assert.
inline void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz property broken: %s\n", what);
  std::abort();
}

}  // namespace velmarch::fuzz
