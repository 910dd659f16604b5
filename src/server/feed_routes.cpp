#include "feed_routes.h"

namespace velmarch {
namespace {

// The body of a formatted document: the formatter applied to a snapshot read at that moment.
std::function<std::string()> Formatted(IMatchStateSource* source, const SnapshotFormatter& format) {
  return [source, format] { return format(source->GetMatchSnapshot()); };
}

}  // namespace

std::vector<FeedRoute> FeedRoutes(const FeedSettings& feed) {
  std::vector<FeedRoute> routes;
  if (feed.source == nullptr) return routes;
  if (feed.matchJson) routes.push_back({"/match.json", "application/json", Formatted(feed.source, feed.matchJson)});
  if (feed.vmixJson) routes.push_back({"/match.vmix.json", "application/json", Formatted(feed.source, feed.vmixJson)});
  routes.push_back({"/overlay", "text/html; charset=utf-8", [page = feed.overlayPage] { return page; }});
  return routes;
}

std::function<std::string()> MatchEventData(const FeedSettings& feed) {
  if (feed.source == nullptr || !feed.matchJson) return {};
  return Formatted(feed.source, feed.matchJson);
}

}  // namespace velmarch
