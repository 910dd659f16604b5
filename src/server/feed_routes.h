// The broadcast feed a server is given, and the document paths it serves from it.
#pragma once

#include <functional>
#include <string>

#include "match_state_source.h"
#include "route_table.h"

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

// Adds the routes of the documents feed serves, with serverName in their replies; none without a
// source. Their paths are exact and none begins with "/state".
void AddFeedRoutes(RouteTable& routes, const FeedSettings& feed, const std::string& serverName);

// The data of a /events match event; empty when the feed has no source or no match document.
std::function<std::string()> MatchEventData(const FeedSettings& feed);

}  // namespace velmarch
