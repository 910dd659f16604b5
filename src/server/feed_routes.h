// The broadcast feed a server is given, and the document paths it serves from it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "match_state_source.h"
#include "route_table.h"

namespace velmarch {

// Turns one match snapshot into a feed document.
using SnapshotFormatter = std::function<std::string(const MatchSnapshot&)>;

// The documents beside the match document and the mixer's; any may be empty.
struct StreamAndReportFormatters {
  // The match document /events sends with every publication, the events going one at a time
  // beside it; without it /events sends the match document itself.
  SnapshotFormatter matchStreamJson;
  SnapshotFormatter reportHtml;
  SnapshotFormatter reportCsv;
  // The result graphic: its page (/overlay/result) and the document it polls (/match.result.json),
  // served together.
  SnapshotFormatter resultJson = {};
  std::string resultPage = {};
  // The statistics graphic's page (/overlay/statistics), which polls the match document.
  std::string statisticsPage = {};
  // The line-up graphic's page (/overlay/lineup), which polls the match document.
  std::string lineupPage = {};
};

// What the operator's side hands the server: the match and the documents made from it.
struct FeedSettings {
  IMatchStateSource* source = nullptr;
  SnapshotFormatter matchJson;
  SnapshotFormatter vmixJson;
  std::string overlayPage;
  StreamAndReportFormatters more;
};

// The match document at one moment, with the revision of the match it shows.
struct MatchDocument {
  std::string body;
  std::uint64_t revision = 0;
};

// What an event stream sends of the match at one moment: its document and the events beside it.
struct MatchStreamDocument {
  MatchDocument match;
  std::shared_ptr<const MatchEvents> events;
};

// The entity tag of a match document: its revision in quotes.
std::string EntityTagOf(std::uint64_t revision);

// Adds the routes of the documents feed serves, with serverName in their replies; none without a
// source. Their paths are exact and none begins with "/state"; /report and /report.csv come with
// their formatters, /overlay/result and /match.result.json with the result graphic's page and
// formatter, /overlay/statistics and /overlay/lineup with their pages.
void AddFeedRoutes(RouteTable& routes, const FeedSettings& feed, const std::string& serverName);

// The match document read at that moment, for /events and the control replies; empty when the feed has
// no source or no match document.
std::function<MatchDocument()> CurrentMatchDocument(const FeedSettings& feed);

// The stream's document and the events read at that moment, for /events; empty when the feed has no
// source or no match document.
std::function<MatchStreamDocument()> CurrentMatchStream(const FeedSettings& feed);

}  // namespace velmarch
