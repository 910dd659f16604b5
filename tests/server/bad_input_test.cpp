// Hostile or broken clients: the server answers or closes, keeps its memory bounded and goes on serving.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <chrono>
#include <memory>
#include <ostream>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "raw_http_client.h"
#include "server_fixture.h"

namespace velmarch {
namespace {

using test::Exchange;
using test::RawHttpClient;

class BadInput : public test::ServerFixture {
 protected:
  void StartWith(const ZqWebServerLimits& limits) { StartServer(limits); }
};

struct MalformedCase {
  const char* what;
  std::string request;
  const char* statusLine;
};

// Names each row by what it sends in test output.
void PrintTo(const MalformedCase& c, std::ostream* out) { *out << c.what; }

class MalformedRequests : public BadInput, public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(MalformedRequests, GetTheLibrarysErrorAndTheClose) {
  StartWith({});
  RawHttpClient client(Port());
  client.Send(GetParam().request);
  const auto answer = client.ReadUntilClosed();
  ASSERT_TRUE(answer) << "left open";
  EXPECT_TRUE(answer->starts_with(GetParam().statusLine)) << *answer;
  EXPECT_EQ(m_match.StateReads(), 0);
  EXPECT_TRUE(StillServesState());
}

INSTANTIATE_TEST_SUITE_P(
    Requests, MalformedRequests,
    ::testing::Values(
        MalformedCase{"garbage bytes", std::string("\x01\x02\xff garbage \x7f\r\n\r\n", 17), "HTTP/1.1 400"},
        MalformedCase{"request line without a path", "GET HTTP/1.1\r\n\r\n", "HTTP/1.1 400"},
        MalformedCase{"method alone", "GET\r\n\r\n", "HTTP/1.1 400"},
        MalformedCase{"unknown version", "GET /state HTTP/9\r\n\r\n", "HTTP/1.1 400"},
        MalformedCase{"header line without a colon", "GET /state HTTP/1.1\r\nnocolon\r\n\r\n", "HTTP/1.1 400"},
        MalformedCase{"header beyond the head limit",
                      "GET /state HTTP/1.1\r\nX-Big: " + std::string(64 * 1024, 'a') + "\r\n\r\n", "HTTP/1.1 400"},
        MalformedCase{"endless request line", "GET /" + std::string(64 * 1024, 'a'), "HTTP/1.1 400"},
        MalformedCase{"declared body of 200 MB", "POST /state HTTP/1.1\r\nContent-Length: 200000000\r\n\r\nabc",
                      "HTTP/1.1 413"},
        MalformedCase{"chunk beyond the body limit",
                      "POST /state HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n100000\r\n", "HTTP/1.1 413"},
        MalformedCase{"negative length", "POST /state HTTP/1.1\r\nContent-Length: -5\r\n\r\n", "HTTP/1.1 400"},
        // Two lengths that differ used to leave the request waiting for its deadline, 10 s later.
        MalformedCase{"two lengths, the first beyond the body",
                      "POST /state HTTP/1.1\r\nContent-Length: 10\r\nContent-Length: 5\r\n\r\n12345", "HTTP/1.1 400"},
        MalformedCase{"two lengths in other cases and spacing, to a control path",
                      "POST /control/score1 HTTP/1.1\r\ncontent-length:  9 \r\nCONTENT-LENGTH:3\r\n\r\nabc",
                      "HTTP/1.1 400"},
        MalformedCase{"two lengths with bare line feeds",
                      "POST /state HTTP/1.1\nContent-Length: 7\nContent-Length: 2\n\nab", "HTTP/1.1 400"}));

TEST_F(BadInput, AHugeBodyActuallySentIsRefusedBeforeItIsBuffered) {
  StartWith({});
  RawHttpClient client(Port());
  client.Send("POST /state HTTP/1.1\r\nContent-Length: 209715200\r\n\r\n");
  const std::string chunk(1 << 20, 'x');
  // The server refuses after the head; sending stops as soon as it has closed the connection.
  for (int i = 0; i < 200 && client.Send(chunk); ++i) {
  }
  const auto answer = client.ReadUntilClosed();
  if (answer && !answer->empty()) {
    EXPECT_TRUE(answer->starts_with("HTTP/1.1 413")) << *answer;
  }
  EXPECT_TRUE(StillServesState());
}

TEST_F(BadInput, SmallBodiesWithinTheLimitStillGetTheNotFoundReply) {
  StartWith({});
  const auto reply = Exchange(Port(), "POST /state HTTP/1.1\r\nContent-Length: 4000\r\n\r\n" + std::string(4000, 'x'));
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->statusLine, "HTTP/1.1 404 Not Found");
}

TEST_F(BadInput, ClientsThatResetMidReplyCostOnlyTheirConnection) {
  StartWith({});
  std::string burst;
  for (int i = 0; i < 200; ++i) burst += "GET /state HTTP/1.1\r\n\r\n";
  for (int i = 0; i < 20; ++i) {
    RawHttpClient client(Port());
    ASSERT_TRUE(client.Send(burst));
    client.Reset();
  }
  EXPECT_TRUE(StillServesState());
}

TEST_F(BadInput, IdleAndHalfSentConnectionsAreClosedAfterTheTimeout) {
  StartWith({.idleTimeoutSeconds = 1});
  RawHttpClient idle(Port());
  RawHttpClient halfSent(Port());
  RawHttpClient afterReply(Port());
  ASSERT_TRUE(halfSent.Send("GET /state HTTP/1.1\r\nHost: x"));
  ASSERT_TRUE(afterReply.Send("GET /state HTTP/1.1\r\n\r\n"));
  ASSERT_TRUE(afterReply.ReadResponse());
  EXPECT_TRUE(idle.ReadUntilClosed());
  EXPECT_TRUE(halfSent.ReadUntilClosed());
  EXPECT_TRUE(afterReply.WaitForClose());
  EXPECT_TRUE(StillServesState());
}

struct TrickleCase {
  const char* what;
  const char* start;
  const char* piece;
};

// Names each row by what it trickles in test output.
void PrintTo(const TrickleCase& c, std::ostream* out) { *out << c.what; }

class TricklingRequests : public BadInput, public ::testing::WithParamInterface<TrickleCase> {};

// Every byte restarts the idle limit, so a request that trickles in used to hold its connection for ever.
TEST_P(TricklingRequests, AreClosedOnceTheRequestDeadlineHasPassed) {
  StartWith({.idleTimeoutSeconds = 60, .requestTimeoutSeconds = 1});
  RawHttpClient client(Port());
  ASSERT_TRUE(client.Send(GetParam().start));
  // Far more often than the idle limit, for far longer than the deadline; it stops once refused.
  std::jthread trickler([&client, piece = GetParam().piece](std::stop_token stop) {
    for (int i = 0; i < 100 && !stop.stop_requested() && client.Send(piece); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  });
  const auto answer = client.ReadUntilClosed();
  ASSERT_TRUE(answer) << "still open";
  EXPECT_TRUE(answer->empty() || answer->starts_with("HTTP/1.1 408")) << *answer;
  trickler.request_stop();
  EXPECT_EQ(m_match.StateReads(), 0);
  EXPECT_TRUE(StillServesState());
}

INSTANTIATE_TEST_SUITE_P(
    Requests, TricklingRequests,
    ::testing::Values(TrickleCase{"request line byte by byte", "G", "E"},
                      TrickleCase{"one header line at a time", "GET /state HTTP/1.1\r\n", "X-Slow: 1\r\n"},
                      TrickleCase{"body byte by byte", "POST /state HTTP/1.1\r\nContent-Length: 4000\r\n\r\n", "x"}));

TEST_F(BadInput, TheRequestDeadlineRunsOnlyWhileARequestIsUnderWay) {
  StartWith({.idleTimeoutSeconds = 60, .requestTimeoutSeconds = 1});
  RawHttpClient client(Port());
  // Sent in two parts, the second well within the deadline.
  ASSERT_TRUE(client.Send("GET /state HTTP/1.1\r\n"));
  ASSERT_TRUE(client.Send("Host: scoreboard\r\n\r\n"));
  ASSERT_TRUE(client.ReadResponse());
  // Idle past the deadline between requests: only the idle limit applies there.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  ASSERT_TRUE(client.Send("GET /state HTTP/1.1\r\n\r\n"));
  const auto reply = client.ReadResponse();
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->statusLine, "HTTP/1.1 200 OK");
}

// Regression: with no descriptors left the listener used to retry accept in a busy loop.
TEST_F(BadInput, RunningOutOfDescriptorsPausesAcceptingAndThenRecovers) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows sets no per-process limit on sockets that a test could lower";
#else
  StartWith({});
  rlimit original{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &original), 0);
  const int lowestFree = dup(0);
  ASSERT_GE(lowestFree, 0);
  close(lowestFree);
  rlimit tight = original;
  tight.rlim_cur = static_cast<rlim_t>(lowestFree + 6);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
  {
    // Each client takes a descriptor and each accepted connection another, until none is left and
    // the last connections wait in the listen queue while accept fails.
    std::vector<std::unique_ptr<RawHttpClient>> clients;
    for (int i = 0; i < 8; ++i) clients.push_back(std::make_unique<RawHttpClient>(Port()));
    for (auto& client : clients) {
      if (client->Connected()) client->Send("GET /state HTTP/1.1\r\n\r\n");
    }
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &original), 0);
    // Every connected client is answered once descriptors are back.
    for (auto& client : clients) {
      if (client->Connected()) {
        EXPECT_TRUE(client->ReadResponse());
      }
    }
  }
  EXPECT_TRUE(StillServesState());
#endif
}

}  // namespace
}  // namespace velmarch
