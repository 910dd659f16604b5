// The /events stream: a match event on connect, on every notification and at the keep-alive
// interval, framed for both HTTP versions, a bounded number of subscribers, slow readers dropped,
// vanished ones detected, and Stop closing every stream.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#ifndef _WIN32
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#endif

#include <chrono>
#include <memory>
#include <ostream>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "process_setup.h"
#include "raw_http_client.h"
#include "server_fixture.h"
#ifndef _WIN32
#include "server_end.h"
#endif

namespace velmarch {
namespace {

using test::RawHttpClient;
using ::testing::ElementsAre;

#ifndef _WIN32
// An integer option of a socket, or -1 when it cannot be read.
int SocketOption(int socket, int level, int name) {
  int value = -1;
  socklen_t length = sizeof value;
  return getsockopt(socket, level, name, &value, &length) == 0 ? value : -1;
}
#endif

// The match event of these scores at a revision.
std::string MatchEventAt(std::uint64_t revision, int score1, int score2) {
  return "event: match\nid: " + std::to_string(revision) + "\ndata: {\"score1\":" + std::to_string(score1) +
         ",\"score2\":" + std::to_string(score2) + "}\n\n";
}

class EventStreams : public test::ServerFixture {
 protected:
  void StartWith(const ZqWebServerLimits& limits) {
    m_match.Publish(MatchState{1, 0, 2, 1, 4});
    StartServer(limits, Feed::Scores);
  }
  // Opens a stream and reads its head; the caller checks Connected and the returned status line.
  std::unique_ptr<RawHttpClient> Subscribe(std::string* statusLine = nullptr, int receiveBufferBytes = 0) {
    auto client = std::make_unique<RawHttpClient>(m_server.BoundPort(), receiveBufferBytes);
    client->Send("GET /events HTTP/1.1\r\n\r\n");
    const auto head = client->ReadResponse(true);
    if (statusLine != nullptr) *statusLine = head ? head->statusLine : "no reply";
    return client;
  }
  // The match event of these scores as the last publication's revision.
  std::string MatchEvent(int score1, int score2) { return MatchEventAt(m_match.Revision(), score1, score2); }
  void Publish(int score1, int score2) {
    m_match.Publish(MatchState{1, 0, score1, score2, 0});
    m_server.NotifyStateChanged();
  }
};

TEST_F(EventStreams, OpenWithTheStreamHeadersAndTheCurrentMatch) {
  StartWith({});
  RawHttpClient client(m_server.BoundPort());
  ASSERT_TRUE(client.Send("GET /events HTTP/1.1\r\n\r\n"));
  const auto head = client.ReadResponse(true);
  ASSERT_TRUE(head);
  EXPECT_EQ(head->statusLine, "HTTP/1.1 200 OK");
  EXPECT_THAT(head->HeaderNames(), ElementsAre("Server", "Content-Type", "Access-Control-Allow-Origin",
                                               "Cache-Control", "Connection", "Transfer-Encoding", "Date"));
  EXPECT_EQ(head->Header("Content-Type"), "text/event-stream");
  EXPECT_EQ(head->Header("Cache-Control"), "no-store");
  EXPECT_EQ(client.ReadStreamMessage(), MatchEvent(2, 1));
}

struct VersionCase {
  const char* request;
  bool chunked;
};

// Names each row by its request's lines, on one line as test names must be.
void PrintTo(const VersionCase& c, std::ostream* out) {
  std::string text = c.request;
  text.resize(text.size() - 4);  // the blank line that ends each request
  for (std::size_t end; (end = text.find("\r\n")) != std::string::npos;) text.replace(end, 2, ", ");
  *out << text;
}

class StreamFraming : public EventStreams, public ::testing::WithParamInterface<VersionCase> {};

// An HTTP/1.0 stream asked for with keep-alive used to go out with "Content-Length: 0" and then
// stream on regardless, which a client reads as an empty reply followed by garbage.
TEST_P(StreamFraming, IsChunkedOrEndsWithTheConnectionAndSaysSo) {
  StartWith({});
  RawHttpClient client(m_server.BoundPort());
  ASSERT_TRUE(client.Send(GetParam().request));
  const auto head = client.ReadResponse(true);
  ASSERT_TRUE(head);
  EXPECT_TRUE(head->statusLine.ends_with(" 200 OK")) << head->statusLine;
  EXPECT_EQ(head->Header("Connection"), "close");
  EXPECT_FALSE(head->Header("Content-Length"));
  EXPECT_EQ(head->Header("Transfer-Encoding") == "chunked", GetParam().chunked);
  EXPECT_EQ(client.ReadStreamMessage(), MatchEvent(2, 1));
  Publish(4, 4);
  EXPECT_EQ(client.ReadStreamMessage(), MatchEvent(4, 4));
}

INSTANTIATE_TEST_SUITE_P(
    Versions, StreamFraming,
    ::testing::Values(VersionCase{"GET /events HTTP/1.1\r\n\r\n", true},
                      VersionCase{"GET /events HTTP/1.1\r\nConnection: keep-alive\r\n\r\n", true},
                      VersionCase{"GET /events HTTP/1.1\r\nConnection: close\r\n\r\n", true},
                      VersionCase{"GET /events HTTP/1.0\r\n\r\n", false},
                      VersionCase{"GET /events HTTP/1.0\r\nConnection: keep-alive\r\n\r\n", false}));

// The server's clock in milliseconds since the Unix epoch.
std::int64_t EpochMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The server's clock a heartbeat carries, or -1 when the message is no heartbeat.
std::int64_t HeartbeatTime(const std::optional<std::string>& message) {
  const std::string prefix = "event: heartbeat\ndata: {\"serverTime\":";
  if (!message || !message->starts_with(prefix) || !message->ends_with("}\n\n")) return -1;
  return std::stoll(message->substr(prefix.size()));
}

TEST_F(EventStreams, AStreamThatAsksForItGetsTheServersClockEverySecondAndTheOthersDoNot) {
  StartWith({});
  auto plain = Subscribe();
  auto beating = std::make_unique<RawHttpClient>(m_server.BoundPort());
  const std::int64_t before = EpochMilliseconds();
  ASSERT_TRUE(beating->Send("GET /events?heartbeat=1 HTTP/1.1\r\n\r\n"));
  ASSERT_EQ(beating->ReadResponse(true)->statusLine, "HTTP/1.1 200 OK");
  EXPECT_EQ(beating->ReadStreamMessage(), MatchEvent(2, 1));
  // The first at once, so that a deadline can be set before the first command; the next a second on.
  const std::int64_t first = HeartbeatTime(beating->ReadStreamMessage());
  const std::int64_t second = HeartbeatTime(beating->ReadStreamMessage());
  EXPECT_GE(first, before);
  EXPECT_GT(second, first);
  EXPECT_LE(second, EpochMilliseconds());
  // A match event goes to both; the plain stream has had nothing else meanwhile.
  ASSERT_EQ(plain->ReadStreamMessage(), MatchEvent(2, 1));
  Publish(4, 4);
  EXPECT_EQ(plain->ReadStreamMessage(), MatchEvent(4, 4));
  EXPECT_TRUE(beating->StreamBrings(MatchEvent(4, 4)));
}

TEST_F(EventStreams, EveryNotificationPushesTheMatchOfThatMoment) {
  StartWith({});
  auto client = Subscribe();
  ASSERT_EQ(client->ReadStreamMessage(), MatchEvent(2, 1));
  for (int goals = 3; goals < 6; ++goals) {
    Publish(goals, 1);
    EXPECT_EQ(client->ReadStreamMessage(), MatchEvent(goals, 1));
  }
}

// The stream used to carry only comments between publications, so a viewer whose clock drifted, or
// whose server's clock was stepped, stayed wrong until the next one.
TEST_F(EventStreams, TheKeepAliveIsTheFullMatchOfThatMomentAndOutlivesTheIdleLimit) {
  StartWith({.idleTimeoutSeconds = 1, .streamKeepAliveSeconds = 1});
  auto client = Subscribe();
  ASSERT_EQ(client->ReadStreamMessage(), MatchEvent(2, 1));
  // Three a second apart: well past the one-second idle limit of other connections.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(client->ReadStreamMessage(), MatchEvent(2, 1)) << i;
  // A change nobody announced still reaches the viewer with the next keep-alive.
  const std::string before = MatchEvent(2, 1);
  m_match.Publish(MatchState{1, 0, 7, 7, 0});
  auto message = client->ReadStreamMessage();
  // One may have left just before the change.
  if (message == before) message = client->ReadStreamMessage();
  EXPECT_EQ(message, MatchEvent(7, 7));
}

// Regression: an interval of 0 or less used to be handed to the library as it was; a negative
// timer fires on every pass of the loop.
TEST_F(EventStreams, AKeepAliveIntervalOfZeroOrLessSendsNothingBetweenPublications) {
  for (const int interval : {0, -1}) {
    SCOPED_TRACE(interval);
    StartWith({.streamKeepAliveSeconds = interval});
    auto client = Subscribe();
    ASSERT_EQ(client->ReadStreamMessage(), MatchEvent(2, 1));
    // Let a busy timer pile up events before the publication; none may come.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    Publish(5, 5);
    EXPECT_EQ(client->ReadStreamMessage(), MatchEvent(5, 5));
    EXPECT_TRUE(StillServesState());
    m_server.Stop();
  }
}

// A subscriber whose computer vanished without closing used to keep its place for about fifteen
// minutes; the kernel must give it up within a minute.
TEST_F(EventStreams, StreamSocketsDetectAVanishedPeerWithinAMinute) {
#ifdef _WIN32
  GTEST_SKIP() << "the test finds the server's end of a connection through /proc, which Windows lacks";
#else
  StartWith({});
  auto client = Subscribe();
  ASSERT_TRUE(client->ReadStreamMessage());
  const int socket = test::ServerEndOf(*client);
  ASSERT_GE(socket, 0);
  const auto option = [socket](int level, int name) { return SocketOption(socket, level, name); };
  EXPECT_EQ(option(SOL_SOCKET, SO_KEEPALIVE), 1);
  const int idle = option(IPPROTO_TCP, TCP_KEEPIDLE);
  const int interval = option(IPPROTO_TCP, TCP_KEEPINTVL);
  const int probes = option(IPPROTO_TCP, TCP_KEEPCNT);
  ASSERT_GT(idle, 0);
  EXPECT_LT(idle + interval * probes, 60);
  const int unacknowledged = option(IPPROTO_TCP, TCP_USER_TIMEOUT);
  EXPECT_GT(unacknowledged, 0);
  // Data left unacknowledged this long ends the connection; writes come every keep-alive interval.
  EXPECT_LE(unacknowledged + ZqWebServerLimits{}.streamKeepAliveSeconds * 1000, 60'000);
#endif
}

// The probe timings used to be constants of their own, out of reach of the limits, and the bound on
// unacknowledged data stayed at 40 s whatever the idle timeout, which it must stay below.
TEST_F(EventStreams, ProbeTimingsFollowTheLimitsAndUnacknowledgedDataStaysBelowTheIdleTimeout) {
#ifdef _WIN32
  GTEST_SKIP() << "the test finds the server's end of a connection through /proc, which Windows lacks";
#else
  StartWith({.idleTimeoutSeconds = 5, .peerProbeIdleSeconds = 7, .peerProbeIntervalSeconds = 2, .peerProbeCount = 5});
  auto client = Subscribe();
  ASSERT_TRUE(client->ReadStreamMessage());
  const int socket = test::ServerEndOf(*client);
  ASSERT_GE(socket, 0);
  EXPECT_EQ(SocketOption(socket, IPPROTO_TCP, TCP_KEEPIDLE), 7);
  EXPECT_EQ(SocketOption(socket, IPPROTO_TCP, TCP_KEEPINTVL), 2);
  EXPECT_EQ(SocketOption(socket, IPPROTO_TCP, TCP_KEEPCNT), 5);
  const int unacknowledged = SocketOption(socket, IPPROTO_TCP, TCP_USER_TIMEOUT);
  EXPECT_GT(unacknowledged, 0);
  EXPECT_LT(unacknowledged, 5000);
#endif
}

// The 65th subscriber used to get 503, on which an EventSource gives up for good: it stayed dark
// until someone reloaded the page, even after places freed up.
TEST_F(EventStreams, ASubscriberPastTheCapIsToldToComeBackAndTheOthersGoOn) {
  StartWith({.maxEventStreams = 3, .streamRetryMilliseconds = 2000, .streamRetryJitterMilliseconds = 500});
  std::vector<std::unique_ptr<RawHttpClient>> clients;
  for (int i = 0; i < 3; ++i) {
    std::string status;
    clients.push_back(Subscribe(&status));
    ASSERT_EQ(status, "HTTP/1.1 200 OK") << "subscriber " << i;
    ASSERT_EQ(clients.back()->ReadStreamMessage(), MatchEvent(2, 1)) << "subscriber " << i;
  }
  for (const char* version : {"HTTP/1.1", "HTTP/1.0"}) {
    RawHttpClient late(m_server.BoundPort());
    ASSERT_TRUE(late.Send(std::string("GET /events ") + version + "\r\nConnection: keep-alive\r\n\r\n"));
    const auto reply = late.ReadResponse();
    ASSERT_TRUE(reply) << version;
    EXPECT_EQ(reply->statusLine, std::string(version) + " 200 OK");
    EXPECT_EQ(reply->Header("Content-Type"), "text/event-stream");
    EXPECT_EQ(reply->Header("Connection"), "close");
    // "retry: N" with N from 2000 to 2500, and nothing else.
    ASSERT_TRUE(reply->body.starts_with("retry: ") && reply->body.ends_with("\n\n")) << reply->body;
    const int retry = std::stoi(reply->body.substr(7));
    EXPECT_GE(retry, 2000);
    EXPECT_LE(retry, 2500);
    EXPECT_EQ(reply->body, "retry: " + std::to_string(retry) + "\n\n");
    EXPECT_TRUE(late.WaitForClose()) << version;
  }
  Publish(4, 4);
  for (auto& client : clients) EXPECT_EQ(client->ReadStreamMessage(), MatchEvent(4, 4));
}

// Regression guard: the default cap used to be 64 subscribers.
TEST_F(EventStreams, TheDefaultCapHoldsThousandsOfSubscribers) {
  EXPECT_GE(ZqWebServerLimits{}.maxEventStreams, 10'000u);
  StartWith({});
  std::vector<std::unique_ptr<RawHttpClient>> clients;
  for (int i = 0; i < 100; ++i) {
    std::string status;
    clients.push_back(Subscribe(&status));
    ASSERT_EQ(status, "HTTP/1.1 200 OK") << "subscriber " << i;
  }
  Publish(5, 0);
  for (auto& client : clients) EXPECT_TRUE(client->StreamBrings(MatchEvent(5, 0)));
}

// Streams must leave descriptors for /state: with few descriptors the cap follows their limit.
TEST_F(EventStreams, TheCapStaysWithinTheDescriptorLimit) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows sets no per-process limit on sockets that a test could lower";
#else
  // Once the process is prepared, starting a server no longer raises the limit.
  PrepareProcessForServers();
  rlimit original{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &original), 0);
  rlimit tight = original;
  tight.rlim_cur = 400;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
  // 400 descriptors less 398 kept for others leave two for streams.
  StartWith({.descriptorsKeptFromStreams = 398});
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &original), 0);
  std::vector<std::unique_ptr<RawHttpClient>> clients;
  for (int i = 0; i < 2; ++i) {
    std::string status;
    clients.push_back(Subscribe(&status));
    ASSERT_EQ(status, "HTTP/1.1 200 OK") << "subscriber " << i;
    ASSERT_TRUE(clients.back()->ReadStreamMessage());
  }
  RawHttpClient late(m_server.BoundPort());
  ASSERT_TRUE(late.Send("GET /events HTTP/1.1\r\n\r\n"));
  const auto reply = late.ReadResponse();
  ASSERT_TRUE(reply);
  EXPECT_TRUE(reply->body.starts_with("retry: ")) << reply->body;
#endif
}

TEST_F(EventStreams, ASubscriberThatLeavesFreesItsPlace) {
  StartWith({.maxEventStreams = 1});
  for (int round = 0; round < 3; ++round) {
    std::string status;
    // The server learns of the previous subscriber's departure asynchronously: retry, bounded.
    auto client = Subscribe(&status);
    for (int attempt = 0; attempt < 200 && status != "HTTP/1.1 200 OK"; ++attempt) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      client = Subscribe(&status);
    }
    ASSERT_EQ(status, "HTTP/1.1 200 OK") << "round " << round;
    ASSERT_EQ(client->ReadStreamMessage(), MatchEvent(2, 1));
    // Leave by a reset one time and by an orderly close the next.
    if (round % 2 == 0) client->Reset();
  }
}

// Regression guard: a subscriber that stops reading must not make the server buffer without end.
TEST_F(EventStreams, AStalledReaderIsDroppedOnceItsBacklogPassesTheBound) {
  // Only the publications below fill the backlog: no periodic events on a slow run.
  StartWith({.maxStreamBacklogBytes = 64 * 1024, .streamKeepAliveSeconds = 0});
  m_padding = 32 * 1024;
  auto stalled = Subscribe(nullptr, 4096);
  auto reader = Subscribe();
  ASSERT_TRUE(reader->ReadStreamMessage());
  // Each event is 32 KiB; together they pass the kernel's socket buffers and then the bound.
  for (int i = 0; i < 400; ++i) {
    Publish(i, 0);
    ASSERT_TRUE(reader->ReadStreamMessage()) << "event " << i;
  }
  // Dropped: what the kernel held arrives, then the close. A kept stream would never close.
  EXPECT_TRUE(stalled->ReadUntilClosed());
  Publish(1, 1);
  m_padding = 0;
  Publish(2, 2);
  const auto last = reader->ReadStreamMessage();
  EXPECT_TRUE(reader->ReadStreamMessage() == MatchEvent(2, 2) || last == MatchEvent(2, 2));
}

// A chunked stream used to be cut off at Stop without its last chunk, which browsers report as
// ERR_INCOMPLETE_CHUNKED_ENCODING; an HTTP/1.0 stream ends with its connection.
TEST_F(EventStreams, StopEndsEveryStreamProperlyAndClosesIt) {
  StartWith({});
  std::vector<std::unique_ptr<RawHttpClient>> clients;
  for (int i = 0; i < 6; ++i) {
    clients.push_back(std::make_unique<RawHttpClient>(m_server.BoundPort()));
    ASSERT_TRUE(clients.back()->Send(i % 2 == 0 ? "GET /events HTTP/1.1\r\n\r\n" : "GET /events HTTP/1.0\r\n\r\n"));
    ASSERT_TRUE(clients.back()->ReadResponse(true));
    ASSERT_TRUE(clients.back()->ReadStreamMessage());
  }
  // Bytes a subscriber sent that the server never read must not turn the close into a reset.
  ASSERT_TRUE(clients.front()->Send("unexpected"));
  m_server.Stop();
  for (std::size_t i = 0; i < clients.size(); ++i) {
    EXPECT_EQ(clients[i]->ReadUntilClosed(), i % 2 == 0 ? "0\r\n\r\n" : "") << "subscriber " << i;
  }
}

TEST_F(EventStreams, NotificationsFromOtherThreadsRaceSafelyWithStartAndStop) {
  // Paced, so that the stream stays within its backlog bound however slowly this test reads.
  std::vector<std::jthread> notifiers;
  for (int i = 0; i < 3; ++i) {
    notifiers.emplace_back([this](std::stop_token stop) {
      while (!stop.stop_requested()) {
        m_server.NotifyStateChanged();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
  }
  for (int cycle = 0; cycle < 10; ++cycle) {
    StartWith({});
    auto client = Subscribe();
    ASSERT_TRUE(client->ReadStreamMessage());
    Publish(cycle, 9);
    // Other notifications may repeat the previous match first; the new one follows within a few.
    bool seen = false;
    for (int i = 0; i < 1000 && !seen; ++i) {
      const auto message = client->ReadStreamMessage();
      ASSERT_TRUE(message) << "cycle " << cycle;
      seen = *message == MatchEvent(cycle, 9);
    }
    EXPECT_TRUE(seen) << "cycle " << cycle;
    m_server.Stop();
  }
}

}  // namespace
}  // namespace velmarch
