// The broadcast feed a server is given, and the document paths it serves from it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "match_state_source.h"

namespace velmarch {

// Turns one match snapshot into a feed document.
using SnapshotFormatter = std::function<std::string(const MatchSnapshot&)>;

// What the operator's side hands the server: the match and the documents made from it.
struct FeedSettings {
  IMatchStateSource* source = nullptr;
  SnapshotFormatter matchJson;
  SnapshotFormatter vmixJson;
  std::string overlayPage;
};

// One document path of the feed: its exact path, its content type and what makes its body.
struct FeedRoute {
  std::string_view path;
  const char* contentType;
  std::function<std::string()> produce;
};

// The documents feed serves; none without a source. None of the paths begins with "/state".
std::vector<FeedRoute> FeedRoutes(const FeedSettings& feed);

// The data of a /events match event; empty when the feed has no source or no match document.
std::function<std::string()> MatchEventData(const FeedSettings& feed);

}  // namespace velmarch
