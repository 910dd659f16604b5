#include "feed_routes.h"

#include <event2/http.h>

namespace velmarch {
namespace {

// The body of a formatted document: the formatter applied to a snapshot read at that moment.
std::function<std::string()> Formatted(IMatchStateSource* source, const SnapshotFormatter& format) {
  return [source, format] { return format(source->GetMatchSnapshot()); };
}

// A feed document: GET or HEAD of exactly path, with the feed's headers and then extra's.
Route Document(std::string path, const char* contentType, const std::string& serverName,
               std::function<std::string()> produce, HeaderLines extra = {}) {
  return {std::move(path), PathMatch::Exact, EVHTTP_REQ_GET | EVHTTP_REQ_HEAD,
          {.serverName = serverName, .contentType = contentType}, AnswerWithBody(std::move(produce), std::move(extra))};
}

// The report is a page of team and player names from outside; it needs no script, so a browser is
// told to run none, should one ever slip through the escaping.
const HeaderLines kReportPageHeaders{{"Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'"}};

// A browser saves the events table as a file rather than showing it.
const HeaderLines kReportTableHeaders{{"Content-Disposition", "attachment; filename=\"match-report.csv\""}};

// The stream's formatter: its own document, or the match document when it has none.
const SnapshotFormatter& StreamFormatter(const FeedSettings& feed) {
  return feed.more.matchStreamJson ? feed.more.matchStreamJson : feed.matchJson;
}

// GET or HEAD of /match.json: the document with the revision it shows as its ETag, so that a client
// can send it back as If-Match with a command.
Route MatchDocumentRoute(const std::string& serverName, std::function<MatchDocument()> current) {
  return {"/match.json", PathMatch::Exact, EVHTTP_REQ_GET | EVHTTP_REQ_HEAD,
          {.serverName = serverName, .contentType = "application/json"},
          [current = std::move(current)](evhttp_request* request, const Route& route) {
            const MatchDocument document = current();
            SendReply(request, route.head, [&document] { return document.body; },
                      {{"ETag", EntityTagOf(document.revision)}});
          }};
}

}  // namespace

std::string EntityTagOf(std::uint64_t revision) { return "\"" + std::to_string(revision) + "\""; }

void AddFeedRoutes(RouteTable& routes, const FeedSettings& feed, const std::string& serverName) {
  if (feed.source == nullptr) return;
  if (feed.matchJson) {
    routes.Add(MatchDocumentRoute(serverName, CurrentMatchDocument(feed)));
  }
  if (feed.vmixJson) {
    routes.Add(Document("/match.vmix.json", "application/json", serverName, Formatted(feed.source, feed.vmixJson)));
  }
  routes.Add(Document("/overlay", "text/html; charset=utf-8", serverName, [page = feed.overlayPage] { return page; }));
  if (feed.more.reportHtml) {
    routes.Add(Document("/report", "text/html; charset=utf-8", serverName, Formatted(feed.source, feed.more.reportHtml),
                        kReportPageHeaders));
  }
  if (feed.more.reportCsv) {
    routes.Add(Document("/report.csv", "text/csv; charset=utf-8", serverName, Formatted(feed.source, feed.more.reportCsv),
                        kReportTableHeaders));
  }
  if (feed.more.resultJson && !feed.more.resultPage.empty()) {
    routes.Add(Document("/overlay/result", "text/html; charset=utf-8", serverName,
                        [page = feed.more.resultPage] { return page; }));
    routes.Add(Document("/match.result.json", "application/json", serverName,
                        Formatted(feed.source, feed.more.resultJson)));
  }
  if (!feed.more.statisticsPage.empty()) {
    routes.Add(Document("/overlay/statistics", "text/html; charset=utf-8", serverName,
                        [page = feed.more.statisticsPage] { return page; }));
  }
  if (!feed.more.lineupPage.empty()) {
    routes.Add(Document("/overlay/lineup", "text/html; charset=utf-8", serverName,
                        [page = feed.more.lineupPage] { return page; }));
  }
}

std::function<MatchDocument()> CurrentMatchDocument(const FeedSettings& feed) {
  if (feed.source == nullptr || !feed.matchJson) return {};
  return [source = feed.source, format = feed.matchJson] {
    const MatchSnapshot snapshot = source->GetMatchSnapshot();
    return MatchDocument{format(snapshot), snapshot.revision};
  };
}

std::function<MatchStreamDocument()> CurrentMatchStream(const FeedSettings& feed) {
  if (feed.source == nullptr || !feed.matchJson) return {};
  return [source = feed.source, format = StreamFormatter(feed)] {
    const MatchSnapshot snapshot = source->GetMatchSnapshot();
    return MatchStreamDocument{{format(snapshot), snapshot.revision}, snapshot.state.events};
  };
}

}  // namespace velmarch
