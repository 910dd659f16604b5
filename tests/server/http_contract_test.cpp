// What clients see on the wire: status lines, header order, bodies and connection handling.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ctime>
#include <ostream>
#include <string>
#include <vector>

#include "http_date_window.h"
#include "raw_http_client.h"
#include "server_fixture.h"

namespace velmarch {
namespace {

using test::Exchange;
using test::HttpResponse;
using test::IsHttpDateBetween;
using test::RawHttpClient;
using ::testing::ElementsAre;

// Every test body writes literal request bytes to a server that HttpContract::SetUp has just
// started, then compares the reply either parsed by ReadResponse or as raw text. The fixture's
// m_match supplies the state the server reports, and its StateReads() count shows whether a
// request got as far as asking for it. StatePaths, ErrorReplies and Versions derive from
// HttpContract, so each of their rows gets its own SetUp. Tests that read several replies from one
// RawHttpClient must read them in the order the requests were sent.
constexpr char kStateText[] = "0 0 0 0 0";

class HttpContract : public test::ServerFixture {
 protected:
  void SetUp() override { StartServer(); }
};

TEST_F(HttpContract, StateReplyHasTheExactHeadersInOrderAndTheReportAsBody) {
  // The clock is read on both sides of the exchange, so a second that turns over while the reply
  // is being made still falls inside the accepted window.
  const std::time_t before = std::time(nullptr);
  const auto reply = Exchange(Port(), "GET /state HTTP/1.1\r\nHost: scoreboard\r\n\r\n");
  const std::time_t after = std::time(nullptr);
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->statusLine, "HTTP/1.1 200 OK");
  EXPECT_THAT(reply->HeaderNames(),
              ElementsAre("Server", "Content-Type", "Access-Control-Allow-Origin", "Date", "Content-Length"));
  EXPECT_EQ(reply->Header("Server"), "Brantovel");
  EXPECT_EQ(reply->Header("Content-Type"), "application/json");
  EXPECT_EQ(reply->Header("Access-Control-Allow-Origin"), "*");
  // Five digits and the four spaces between them make the 9 bytes of kStateText.
  EXPECT_EQ(reply->Header("Content-Length"), "9");
  EXPECT_TRUE(IsHttpDateBetween(reply->Header("Date").value_or(""), before, after)) << *reply->Header("Date");
  EXPECT_EQ(reply->body, kStateText);
}

// Both requests use one connection, so a state remembered from the first reply would show in the
// second. The values also pin the order of the text: the third and fourth initialisers, 2 and 1,
// come first, and the fifth, 4, comes last.
TEST_F(HttpContract, EachReplyCarriesTheStateAtThatMoment) {
  RawHttpClient client(Port());
  ASSERT_TRUE(client.Send("GET /state HTTP/1.1\r\n\r\n"));
  ASSERT_EQ(client.ReadResponse()->body, kStateText);
  m_match.Publish(MatchState{0, 0, 2, 1, 4}, 0);
  ASSERT_TRUE(client.Send("GET /state HTTP/1.1\r\n\r\n"));
  EXPECT_EQ(client.ReadResponse()->body, "2 1 0 0 4");
}

struct PathCase {
  const char* target;
  bool served;
};

// Names each row by its request target in test output.
void PrintTo(const PathCase& c, std::ostream* out) { *out << c.target; }

class StatePaths : public HttpContract, public ::testing::WithParamInterface<PathCase> {};

// A row marked served must return the state itself as well as a 200, so another route that happens
// to answer the path would not pass.
TEST_P(StatePaths, OnlyPathsBeginningWithSlashStateAreStateRequests) {
  const auto reply = Exchange(Port(), std::string("GET ") + GetParam().target + " HTTP/1.1\r\n\r\n");
  ASSERT_TRUE(reply);
  if (GetParam().served) {
    EXPECT_EQ(reply->statusLine, "HTTP/1.1 200 OK");
    EXPECT_EQ(reply->body, kStateText);
  } else {
    EXPECT_EQ(reply->statusLine, "HTTP/1.1 404 Not Found");
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, StatePaths,
                         ::testing::Values(PathCase{"/state", true}, PathCase{"/state/", true},
                                           PathCase{"/stateful", true}, PathCase{"/state?x=1", true},
                                           PathCase{"/state/a/b?c=d#e", true}, PathCase{"/State", false},
                                           PathCase{"/STATE", false}, PathCase{"/stat", false},
                                           PathCase{"/", false}, PathCase{"/%73tate", false},
                                           PathCase{"/favicon.ico", false}, PathCase{"http://host", false},
                                           PathCase{"*", false}, PathCase{"http://scoreboard/state", true},
                                           PathCase{"http://10.0.0.5:8182/state?x=1", true},
                                           PathCase{"http://scoreboard/State", false}));

// The request holds only method and target, since the test appends the version, a header and a
// body. The status line is given in full because the test also cuts the reason text out of it.
struct MethodCase {
  const char* request;
  const char* statusLine;
};

// Names each row by its request line in test output.
void PrintTo(const MethodCase& c, std::ostream* out) { *out << c.request; }

class ErrorReplies : public HttpContract, public ::testing::WithParamInterface<MethodCase> {};

TEST_P(ErrorReplies, AreTheLibrarysHtmlPageWithoutOurHeadersAndThenClose) {
  RawHttpClient client(Port());
  // Each row, GET included, sends a complete three-byte body, so the error reply and the close are
  // checked for requests that carry content too.
  ASSERT_TRUE(client.Send(std::string(GetParam().request) + " HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc"));
  const auto reply = client.ReadResponse();
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->statusLine, GetParam().statusLine);
  EXPECT_EQ(reply->Header("Content-Type"), "text/html");
  EXPECT_EQ(reply->Header("Connection"), "close");
  EXPECT_FALSE(reply->Header("Server"));
  EXPECT_FALSE(reply->Header("Access-Control-Allow-Origin"));
  // Skipping 9 characters drops "HTTP/1.1 " and leaves, for example, "404 Not Found", which the
  // HTML page has to contain.
  EXPECT_NE(reply->body.find(GetParam().statusLine + 9), std::string::npos) << reply->body;
  EXPECT_TRUE(client.WaitForClose());
  // Checked once the connection has closed, when nothing more can come of this request: the state
  // was never asked for.
  EXPECT_EQ(m_match.StateReads(), 0);
}

// A known path with a method it does not take gets the same 404 as an unknown path, not a 405.
// OPTIONS, TRACE and PATCH get 501 even on /state, so for them the method decides and not the
// path.
INSTANTIATE_TEST_SUITE_P(
    Methods, ErrorReplies,
    ::testing::Values(MethodCase{"POST /state", "HTTP/1.1 404 Not Found"},
                      MethodCase{"POST /", "HTTP/1.1 404 Not Found"},
                      MethodCase{"PUT /state", "HTTP/1.1 404 Not Found"},
                      MethodCase{"DELETE /state", "HTTP/1.1 404 Not Found"},
                      MethodCase{"GET /", "HTTP/1.1 404 Not Found"},
                      MethodCase{"OPTIONS /state", "HTTP/1.1 501 Not Implemented"},
                      MethodCase{"TRACE /state", "HTTP/1.1 501 Not Implemented"},
                      MethodCase{"PATCH /state", "HTTP/1.1 501 Not Implemented"}));

// libevent 2.1 answers CONNECT with a 501 that has no length and leaves the connection open until
// the idle timeout, so only its head is checked here.
TEST_F(HttpContract, ConnectGetsTheLibrarys501WithoutReachingTheHandler) {
  RawHttpClient client(Port());
  ASSERT_TRUE(client.Send("CONNECT /state HTTP/1.1\r\n\r\n"));
  const auto reply = client.ReadResponse(true);
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->statusLine, "HTTP/1.1 501 Not Implemented");
  EXPECT_EQ(m_match.StateReads(), 0);
}

TEST_F(HttpContract, HeadOfTheStateGetsItsStatusAndHeadersWithoutABody) {
  RawHttpClient client(Port());
  // Both requests go out in one send, so the GET reply follows directly behind the HEAD reply.
  // Body bytes after the HEAD headers would be read as the start of the next status line and fail
  // the checks below.
  ASSERT_TRUE(client.Send("HEAD /state HTTP/1.1\r\n\r\nGET /state HTTP/1.1\r\n\r\n"));
  const auto head = client.ReadResponse(true);
  ASSERT_TRUE(head);
  EXPECT_EQ(head->statusLine, "HTTP/1.1 200 OK");
  // Unlike the reply to a GET, this one has no Content-Length.
  EXPECT_THAT(head->HeaderNames(), ElementsAre("Server", "Content-Type", "Access-Control-Allow-Origin", "Date"));
  // The next bytes on the connection are the reply to the GET, so the HEAD reply carried no body.
  const auto get = client.ReadResponse();
  ASSERT_TRUE(get);
  EXPECT_EQ(get->statusLine, "HTTP/1.1 200 OK");
  EXPECT_EQ(get->body, kStateText);
}

TEST_F(HttpContract, HeadOfAnotherPathGetsTheErrorStatusWithoutABody) {
  RawHttpClient client(Port());
  ASSERT_TRUE(client.Send("HEAD / HTTP/1.1\r\n\r\n"));
  const auto reply = client.ReadResponse(true);
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->statusLine, "HTTP/1.1 404 Not Found");
  EXPECT_THAT(reply->HeaderNames(), ElementsAre("Content-Type", "Connection", "Date"));
  EXPECT_EQ(reply->Header("Connection"), "close");
  // An empty string here means two things at once: the server closed the connection, and no byte
  // came after the headers.
  EXPECT_EQ(client.ReadUntilClosed(), "");
}

// HTTP/1.0 replies used to go without the Date that HTTP/1.1 replies carry.
TEST_F(HttpContract, Http10WithoutKeepAliveGetsADateButNoLengthAndIsClosedAfterTheBody) {
  RawHttpClient client(Port());
  const std::time_t before = std::time(nullptr);
  ASSERT_TRUE(client.Send("GET /state HTTP/1.0\r\n\r\n"));
  // Without a Content-Length only the close marks the end of the body, so the reply is read raw up
  // to that point.
  const auto reply = client.ReadUntilClosed();
  const std::time_t after = std::time(nullptr);
  ASSERT_TRUE(reply);
  // The expected text stops right after "Date: ", so its size is also the offset at which the date
  // begins.
  const std::string head =
      "HTTP/1.0 200 OK\r\nServer: Brantovel\r\nContent-Type: application/json\r\nAccess-Control-Allow-Origin: *\r\n"
      "Date: ";
  ASSERT_TRUE(reply->starts_with(head)) << *reply;
  const std::size_t dateEnd = reply->find("\r\n", head.size());
  ASSERT_NE(dateEnd, std::string::npos);
  EXPECT_TRUE(IsHttpDateBetween(reply->substr(head.size(), dateEnd - head.size()), before, after)) << *reply;
  // The first line break ends the Date line and the second ends the headers. Date is therefore the
  // last header, and neither a Content-Length nor a Connection header can follow it unnoticed.
  EXPECT_EQ(reply->substr(dateEnd), "\r\n\r\n0 0 0 0 0");
}

TEST_F(HttpContract, Http10KeepAliveGetsLengthAndStaysOpen) {
  RawHttpClient client(Port());
  // The second round is the proof that the connection stayed open after the first reply.
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(client.Send("GET /state HTTP/1.0\r\nConnection: keep-alive\r\n\r\n"));
    const auto reply = client.ReadResponse();
    ASSERT_TRUE(reply) << "request " << i;
    EXPECT_EQ(reply->statusLine, "HTTP/1.0 200 OK");
    EXPECT_THAT(reply->HeaderNames(), ElementsAre("Server", "Content-Type", "Access-Control-Allow-Origin", "Date",
                                                  "Connection", "Content-Length"));
    EXPECT_EQ(reply->Header("Connection"), "keep-alive");
    EXPECT_EQ(reply->body, kStateText);
  }
}

struct VersionCase {
  const char* version;
  const char* statusLine;
};

// Names each row by its version in test output.
void PrintTo(const VersionCase& c, std::ostream* out) { *out << c.version; }

// Each row pairs the version a client sends with the whole status line it must get back, which may
// name a different version.
class Versions : public HttpContract, public ::testing::WithParamInterface<VersionCase> {};

// The status line used to copy the client's version: HTTP/1.3 got "HTTP/1.3 200 OK", and HTTP/0.9 a
// head it cannot read.
TEST_P(Versions, RepliesSpeakHttp11Or10AndRefuseAnotherMajorVersion) {
  RawHttpClient client(Port());
  ASSERT_TRUE(client.Send(std::string("GET /state ") + GetParam().version + "\r\n\r\n"));
  const auto reply = client.ReadResponse();
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->statusLine, GetParam().statusLine);
  // The branch follows the reply received, so a row that gets the wrong status is still checked
  // for what that kind of reply must carry.
  if (reply->statusLine.ends_with("200 OK")) {
    EXPECT_EQ(reply->body, kStateText);
    EXPECT_TRUE(reply->Header("Date"));
  } else {
    EXPECT_EQ(reply->Header("Connection"), "close");
    EXPECT_TRUE(client.WaitForClose());
    EXPECT_EQ(m_match.StateReads(), 0);
  }
}

// Higher minor versions are answered as HTTP/1.1, and 1.12 shows that a minor number of two digits
// is accepted. Major version 0 gets a 505, itself written as HTTP/1.1.
INSTANTIATE_TEST_SUITE_P(Requests, Versions,
                         ::testing::Values(VersionCase{"HTTP/1.1", "HTTP/1.1 200 OK"},
                                           VersionCase{"HTTP/1.0", "HTTP/1.0 200 OK"},
                                           VersionCase{"HTTP/1.3", "HTTP/1.1 200 OK"},
                                           VersionCase{"HTTP/1.12", "HTTP/1.1 200 OK"},
                                           VersionCase{"HTTP/0.9", "HTTP/1.1 505 HTTP Version not supported"},
                                           VersionCase{"HTTP/0.0", "HTTP/1.1 505 HTTP Version not supported"}));

TEST_F(HttpContract, AClientAskingToCloseGetsConnectionCloseAndTheClose) {
  RawHttpClient client(Port());
  ASSERT_TRUE(client.Send("GET /state HTTP/1.1\r\nConnection: close\r\n\r\n"));
  const auto reply = client.ReadResponse();
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->Header("Connection"), "close");
  EXPECT_EQ(reply->body, kStateText);
  EXPECT_TRUE(client.WaitForClose());
}

TEST_F(HttpContract, OneConnectionServesRequestsOneAfterAnother) {
  RawHttpClient client(Port());
  for (int i = 0; i < 3; ++i) {
    // Each request is sent only after the previous reply has been read, so this covers reuse of an
    // idle connection and not pipelining.
    ASSERT_TRUE(client.Send("GET /state HTTP/1.1\r\n\r\n"));
    const auto reply = client.ReadResponse();
    ASSERT_TRUE(reply) << "request " << i;
    EXPECT_EQ(reply->body, kStateText);
  }
}

// Absolute-form targets used to be taken for proxy requests: answered, then the connection closed
// without a word, and the request pipelined behind dropped.
TEST_F(HttpContract, AbsoluteFormTargetsKeepTheConnectionLikeOriginForm) {
  RawHttpClient client(Port());
  // All three requests are sent together, with the origin-form one last, so a close after either
  // absolute-form target would cost a later reply.
  ASSERT_TRUE(client.Send("GET http://scoreboard/state HTTP/1.1\r\nHost: scoreboard\r\n\r\n"
                          "GET http://127.0.0.1/state/2 HTTP/1.1\r\n\r\nGET /state HTTP/1.1\r\n\r\n"));
  for (int i = 0; i < 3; ++i) {
    const auto reply = client.ReadResponse();
    ASSERT_TRUE(reply) << "request " << i;
    EXPECT_EQ(reply->statusLine, "HTTP/1.1 200 OK");
    EXPECT_FALSE(reply->Header("Connection")) << "request " << i;
    EXPECT_EQ(reply->body, kStateText);
  }
  // One more request after the three replies shows that the connection is still open and not
  // merely drained.
  ASSERT_TRUE(client.Send("GET http://scoreboard/state HTTP/1.1\r\n\r\n"));
  EXPECT_TRUE(client.ReadResponse());
}

TEST_F(HttpContract, PipelinedRequestsAreAnsweredInOrder) {
  RawHttpClient client(Port());
  // Only the last request asks for the close, so all four replies must arrive before it.
  ASSERT_TRUE(client.Send("GET /state HTTP/1.1\r\n\r\nGET /state/1 HTTP/1.1\r\n\r\nHEAD /state HTTP/1.1\r\n\r\n"
                          "GET /state?last HTTP/1.1\r\nConnection: close\r\n\r\n"));
  // One flag for each request in the order sent; the third is the HEAD, whose reply must be read
  // without waiting for a body.
  for (const bool head : {false, false, true, false}) {
    const auto reply = client.ReadResponse(head);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->statusLine, "HTTP/1.1 200 OK");
    EXPECT_EQ(reply->body, head ? "" : kStateText);
  }
  EXPECT_TRUE(client.WaitForClose());
}

}  // namespace
}  // namespace velmarch
