// Feed formatters and an overlay page that stand in for the JSON layer and the real page in tests.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>

#include "feed_routes.h"

namespace velmarch::test {

// A small JSON object of both scores, padded with `padding` spaces-worth of text when it is set.
inline SnapshotFormatter ScoresJson(const std::atomic<std::size_t>* padding = nullptr) {
  return [padding](const MatchSnapshot& snapshot) {
    std::string json = "{\"score1\":" + std::to_string(snapshot.state.score1) +
                       ",\"score2\":" + std::to_string(snapshot.state.score2);
    if (padding != nullptr && *padding > 0) json += ",\"pad\":\"" + std::string(*padding, 'x') + "\"";
    return json + "}";
  };
}

// The mixer's form: the object as the only element of an array.
inline SnapshotFormatter ScoresJsonArray() {
  return [](const MatchSnapshot& snapshot) { return "[" + ScoresJson()(snapshot) + "]"; };
}

inline constexpr char kOverlayPage[] = "<!doctype html><title>scorebug</title><p>\xc3\xa9</p>";

}  // namespace velmarch::test
