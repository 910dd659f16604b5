// The broadcast feed documents: status, headers and bodies, and /state untouched beside them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "match_feed.h"
#include "match_report.h"
#include "match_result.h"
#include "raw_http_client.h"
#include "report_match.h"
#include "scoped_format.h"
#include "server_fixture.h"

namespace velmarch {
namespace {

using test::Exchange;
using test::RawHttpClient;
using ::testing::ElementsAre;

class FeedDocuments : public test::ServerFixture {
 protected:
  void SetUp() override {
    m_match.Publish(MatchState{1, 0, 2, 1, 4});
    StartServer({}, Feed::Scores);
  }
};

struct DocumentCase {
  const char* target;
  const char* contentType;
  const char* body;
  // The revision the match document shows as its tag; none on the other documents.
  std::optional<std::string> etag;
};

// Names each row by its request target in test output.
void PrintTo(const DocumentCase& c, std::ostream* out) { *out << c.target; }

class FeedPaths : public FeedDocuments, public ::testing::WithParamInterface<DocumentCase> {};

TEST_P(FeedPaths, AnswerWithTheFeedHeadersInOrderAndTheDocument) {
  const auto reply = Exchange(Port(), std::string("GET ") + GetParam().target + " HTTP/1.1\r\n\r\n");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->statusLine, "HTTP/1.1 200 OK");
  std::vector<std::string> names{"Server", "Content-Type", "Access-Control-Allow-Origin", "Cache-Control"};
  if (GetParam().etag) names.emplace_back("ETag");
  names.insert(names.end(), {"Date", "Content-Length"});
  EXPECT_EQ(reply->HeaderNames(), names);
  EXPECT_EQ(reply->Header("ETag"), GetParam().etag);
  EXPECT_EQ(reply->Header("Content-Type"), GetParam().contentType);
  EXPECT_EQ(reply->Header("Access-Control-Allow-Origin"), "*");
  EXPECT_EQ(reply->Header("Cache-Control"), "no-store");
  EXPECT_EQ(reply->body, GetParam().body);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, FeedPaths,
    ::testing::Values(DocumentCase{"/match.json", "application/json", "{\"score1\":2,\"score2\":1}", "\"1\""},
                      DocumentCase{"/match.json?t=1", "application/json", "{\"score1\":2,\"score2\":1}", "\"1\""},
                      DocumentCase{"/match.vmix.json", "application/json", "[{\"score1\":2,\"score2\":1}]", std::nullopt},
                      DocumentCase{"/overlay", "text/html; charset=utf-8", test::kOverlayPage, std::nullopt},
                      DocumentCase{"/overlay?home=ARS&away=CHE&homeColor=%23c00", "text/html; charset=utf-8",
                                   test::kOverlayPage, std::nullopt}));

// HTTP/1.0 replies used to go without the Date that HTTP/1.1 replies carry.
TEST_F(FeedDocuments, Http10RepliesCarryADateToo) {
  for (const char* target : {"/match.json", "/match.vmix.json", "/overlay", "/events"}) {
    RawHttpClient client(Port());
    ASSERT_TRUE(client.Send(std::string("GET ") + target + " HTTP/1.0\r\n\r\n"));
    const auto reply = client.ReadResponse(true);
    ASSERT_TRUE(reply) << target;
    EXPECT_EQ(reply->statusLine, "HTTP/1.0 200 OK") << target;
    EXPECT_TRUE(reply->Header("Date")) << target;
  }
}

TEST_F(FeedDocuments, EachRequestReadsAFreshSnapshot) {
  ASSERT_EQ(Exchange(Port(), "GET /match.json HTTP/1.1\r\n\r\n")->body, "{\"score1\":2,\"score2\":1}");
  m_match.Publish(MatchState{1, 0, 3, 1, 4});
  EXPECT_EQ(Exchange(Port(), "GET /match.json HTTP/1.1\r\n\r\n")->body, "{\"score1\":3,\"score2\":1}");
  EXPECT_EQ(m_match.SnapshotReads(), 2);
}

TEST_F(FeedDocuments, HeadGetsTheHeadersWithoutABody) {
  RawHttpClient client(Port());
  ASSERT_TRUE(client.Send("HEAD /match.json HTTP/1.1\r\n\r\nHEAD /events HTTP/1.1\r\n\r\nGET /overlay HTTP/1.1\r\n\r\n"));
  EXPECT_EQ(client.ReadResponse(true)->Header("Content-Type"), "application/json");
  EXPECT_EQ(client.ReadResponse(true)->Header("Content-Type"), "text/event-stream");
  EXPECT_EQ(client.ReadResponse()->body, test::kOverlayPage);
}

TEST_F(FeedDocuments, OtherMethodsAndNearbyPathsStayNotFound) {
  // The report and the result graphic are served only with their formatters, which the score feed has
  // not.
  for (const char* request : {"POST /match.json", "PUT /overlay", "DELETE /events", "GET /match.json/",
                              "GET /Overlay", "GET /match", "GET /events/x", "POST /events", "GET /report",
                              "GET /report.csv", "GET /overlay/result", "GET /match.result.json"}) {
    const auto reply = Exchange(Port(), std::string(request) + " HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(reply) << request;
    EXPECT_EQ(reply->statusLine, "HTTP/1.1 404 Not Found") << request;
  }
}

// The report of a match whose names are hostile, served from the real formatters.
class ReportDocuments : public test::ServerFixture {
 protected:
  void SetUp() override {
    m_match.Publish(test::ReportMatch(), test::At(2026, 5, 16, 17, 40, 0));
    m_server.SetFeed(&m_match, MatchJson, VmixJson, "",
                     {MatchStreamJson, ReportHtml, ReportCsv, ResultJson, "<p>result page</p>"});
    StartServer();
  }
  // The server stops before the format goes back to the standard one.
  void TearDown() override { m_server.Stop(); }

  const test::ScopedFormat m_format{test::kReportFormat};
};

struct ReportCase {
  const char* target;
  const char* contentType;
  // The header of this document's own, after the feed's.
  const char* extraName;
  const char* extraValue;
  SnapshotFormatter format;
};

// Names each row by its request target in test output.
void PrintTo(const ReportCase& c, std::ostream* out) { *out << c.target; }

class ReportPaths : public ReportDocuments, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(ReportPaths, AnswerWithTheFeedHeadersTheirOwnAndTheReport) {
  const auto reply = Exchange(Port(), std::string("GET ") + GetParam().target + " HTTP/1.1\r\n\r\n");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->statusLine, "HTTP/1.1 200 OK");
  EXPECT_THAT(reply->HeaderNames(), ElementsAre("Server", "Content-Type", "Access-Control-Allow-Origin",
                                                "Cache-Control", GetParam().extraName, "Date", "Content-Length"));
  EXPECT_EQ(reply->Header("Content-Type"), GetParam().contentType);
  EXPECT_EQ(reply->Header(GetParam().extraName), GetParam().extraValue);
  EXPECT_EQ(reply->body, GetParam().format(m_match.GetMatchSnapshot()));
  const auto head = Exchange(Port(), std::string("HEAD ") + GetParam().target + " HTTP/1.1\r\n\r\n", true);
  ASSERT_TRUE(head);
  EXPECT_EQ(head->Header("Content-Type"), GetParam().contentType);
  EXPECT_EQ(head->body, "");
}

INSTANTIATE_TEST_SUITE_P(
    Reports, ReportPaths,
    ::testing::Values(ReportCase{"/report", "text/html; charset=utf-8", "Content-Security-Policy",
                                 "default-src 'none'; style-src 'unsafe-inline'", ReportHtml},
                      ReportCase{"/report.csv?x=1", "text/csv; charset=utf-8", "Content-Disposition",
                                 "attachment; filename=\"match-report.csv\"", ReportCsv}));

// A team called <b>&" shows as typed: the page holds it escaped, the table quoted.
TEST_F(ReportDocuments, AHostileTeamNameIsEscapedForEachDocument) {
  const std::string page = Exchange(Port(), "GET /report HTTP/1.1\r\n\r\n")->body;
  EXPECT_THAT(page, ::testing::HasSubstr("<h1>&lt;b&gt;&amp;&quot; 2 - 2 Zo\xc3\xab &quot;Rovers&quot;, FC, a.e.t., "
                                          "3-4 on penalties</h1>"));
  EXPECT_THAT(page, ::testing::Not(::testing::HasSubstr(test::kHomeName)));
  const std::string table = Exchange(Port(), "GET /report.csv HTTP/1.1\r\n\r\n")->body;
  EXPECT_THAT(table, ::testing::HasSubstr(
                         "\r\nevent,1,goal,1,\"<b>&\"\"\",23',\"9 O'Neil, \"\"Jr\"\"\",,false,false,false,,\r\n"));
  const std::string result = Exchange(Port(), "GET /match.result.json HTTP/1.1\r\n\r\n")->body;
  EXPECT_THAT(result, ::testing::HasSubstr(R"("headline":"<b>&\" 2 - 2 )"));
}

// The result graphic's page and the document it polls, with the feed's headers.
TEST_F(ReportDocuments, TheResultGraphicAndItsDocumentAreServed) {
  const auto page = Exchange(Port(), "GET /overlay/result?delay=2 HTTP/1.1\r\n\r\n");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->statusLine, "HTTP/1.1 200 OK");
  EXPECT_EQ(page->Header("Content-Type"), "text/html; charset=utf-8");
  EXPECT_EQ(page->body, "<p>result page</p>");
  const auto document = Exchange(Port(), "GET /match.result.json HTTP/1.1\r\n\r\n");
  ASSERT_TRUE(document);
  EXPECT_EQ(document->Header("Content-Type"), "application/json");
  EXPECT_EQ(document->Header("Cache-Control"), "no-store");
  EXPECT_EQ(document->body, ResultJson(m_match.GetMatchSnapshot()));
}

TEST_F(ReportDocuments, NearbyPathsAndOtherMethodsStayNotFound) {
  for (const char* request : {"POST /report", "PUT /report.csv", "GET /report/", "GET /Report", "GET /report.htm",
                              "GET /report.csv/x"}) {
    const auto reply = Exchange(Port(), std::string(request) + " HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(reply) << request;
    EXPECT_EQ(reply->statusLine, "HTTP/1.1 404 Not Found") << request;
  }
}

// Raw bytes of one HTTP/1.0 exchange without its Date line, which may differ between two replies;
// empty when there is no reply or it has no Date.
std::optional<std::string> RawHttp10ReplyWithoutDate(std::uint16_t port, const char* target) {
  RawHttpClient client(port);
  if (!client.Send(std::string("GET ") + target + " HTTP/1.0\r\n\r\n")) return std::nullopt;
  auto reply = client.ReadUntilClosed();
  const std::size_t date = reply ? reply->find("\r\nDate: ") : std::string::npos;
  if (date == std::string::npos) return std::nullopt;
  reply->erase(date, reply->find("\r\n", date + 2) - date);
  return reply;
}

TEST_F(FeedDocuments, StateRepliesAreByteForByteThoseOfAServerWithoutFeed) {
  ZqWebServer plain;
  ASSERT_TRUE(plain.Start(&m_match, 0));
  for (const char* target : {"/state", "/state/x?y=1", "/stateful"}) {
    const auto expected = RawHttp10ReplyWithoutDate(plain.BoundPort(), target);
    ASSERT_TRUE(expected) << target;
    EXPECT_EQ(RawHttp10ReplyWithoutDate(Port(), target), expected) << target;
  }
}

TEST(FeedNotSet, FeedPathsAnswerNotFound) {
  test::FakeMatch match;
  ZqWebServer server;
  ASSERT_TRUE(server.Start(&match, 0));
  for (const char* path : {"/match.json", "/match.vmix.json", "/overlay", "/events", "/report", "/report.csv",
                           "/overlay/result", "/match.result.json"}) {
    const auto reply = Exchange(server.BoundPort(), std::string("GET ") + path + " HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(reply) << path;
    EXPECT_EQ(reply->statusLine, "HTTP/1.1 404 Not Found") << path;
  }
  // Without a feed there is nothing to notify; it must not fail either.
  server.NotifyStateChanged();
}

// SetFeed used to change what the server thread was reading; now a running server keeps the feed it
// was started with, and the new one applies from the next Start.
TEST_F(FeedDocuments, ANewFeedWhileRunningAppliesFromTheNextStart) {
  test::FakeMatch other;
  other.Publish(MatchState{1, 0, 9, 9, 0});
  m_server.SetFeed(&other, test::ScoresJsonArray(), nullptr, "new page");
  EXPECT_EQ(Exchange(Port(), "GET /match.json HTTP/1.1\r\n\r\n")->body, "{\"score1\":2,\"score2\":1}");
  EXPECT_EQ(Exchange(Port(), "GET /overlay HTTP/1.1\r\n\r\n")->body, test::kOverlayPage);
  m_server.Stop();
  ASSERT_TRUE(m_server.Start(&m_match, 0));
  EXPECT_EQ(Exchange(Port(), "GET /match.json HTTP/1.1\r\n\r\n")->body, "[{\"score1\":9,\"score2\":9}]");
  EXPECT_EQ(Exchange(Port(), "GET /match.vmix.json HTTP/1.1\r\n\r\n")->statusLine, "HTTP/1.1 404 Not Found");
  EXPECT_EQ(Exchange(Port(), "GET /overlay HTTP/1.1\r\n\r\n")->body, "new page");
}

// An exception from any route's answer once left the event loop and ended the program.
TEST_F(FeedDocuments, ADocumentThatCannotBeMadeIsAnswered500AndTheServerGoesOn) {
  m_server.Stop();
  m_server.SetFeed(&m_match, [](const MatchSnapshot&) -> std::string { throw std::runtime_error("no document"); },
                   test::ScoresJsonArray(), test::kOverlayPage);
  ASSERT_TRUE(m_server.Start(&m_match, 0));
  EXPECT_EQ(Exchange(Port(), "GET /match.json HTTP/1.1\r\n\r\n")->statusLine, "HTTP/1.1 500 Internal Server Error");
  EXPECT_EQ(Exchange(Port(), "GET /match.vmix.json HTTP/1.1\r\n\r\n")->statusLine, "HTTP/1.1 200 OK");
  EXPECT_TRUE(StillServesState());
}

}  // namespace
}  // namespace velmarch
