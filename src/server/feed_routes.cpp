#include "feed_routes.h"

#include <event2/http.h>

namespace velmarch {
namespace {

// The body of a formatted document: the formatter applied to a snapshot read at that moment.
std::function<std::string()> Formatted(IMatchStateSource* source, const SnapshotFormatter& format) {
  return [source, format] { return format(source->GetMatchSnapshot()); };
}

// A feed document: GET or HEAD of exactly path, with the feed's headers.
Route Document(std::string path, const char* contentType, const std::string& serverName,
               std::function<std::string()> produce) {
  return {std::move(path), PathMatch::Exact, EVHTTP_REQ_GET | EVHTTP_REQ_HEAD,
          {.serverName = serverName, .contentType = contentType}, AnswerWithBody(std::move(produce))};
}

}  // namespace

void AddFeedRoutes(RouteTable& routes, const FeedSettings& feed, const std::string& serverName) {
  if (feed.source == nullptr) return;
  if (feed.matchJson) {
    routes.Add(Document("/match.json", "application/json", serverName, Formatted(feed.source, feed.matchJson)));
  }
  if (feed.vmixJson) {
    routes.Add(Document("/match.vmix.json", "application/json", serverName, Formatted(feed.source, feed.vmixJson)));
  }
  routes.Add(Document("/overlay", "text/html; charset=utf-8", serverName, [page = feed.overlayPage] { return page; }));
}

std::function<std::string()> MatchEventData(const FeedSettings& feed) {
  if (feed.source == nullptr || !feed.matchJson) return {};
  return Formatted(feed.source, feed.matchJson);
}

}  // namespace velmarch
