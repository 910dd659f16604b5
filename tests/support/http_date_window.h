// Date headers of replies whose exact second a test cannot know, only the seconds around them.
#pragma once

#include <ctime>
#include <string_view>

#include "http_date.h"

namespace velmarch::test {

// Whether text is the HTTP date of one of the seconds from first to last.
inline bool IsHttpDateBetween(std::string_view text, std::time_t first, std::time_t last) {
  for (std::time_t second = first; second <= last; ++second) {
    if (text == HttpDate(second)) return true;
  }
  return false;
}

}  // namespace velmarch::test
