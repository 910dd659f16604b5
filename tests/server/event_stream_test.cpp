// The /events stream: a match event on connect and on every notification, keep-alive comments,
// a bounded number of subscribers, slow readers dropped, and Stop closing every stream.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stop_token>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "feed_doubles.h"
#include "raw_http_client.h"
#include "state_callbacks.h"
#include "zq_web_server.h"

namespace velmarch {
namespace {

using testing::RawHttpClient;
using ::testing::ElementsAre;

std::string MatchEvent(int score1, int score2) {
  return "event: match\ndata: {\"score1\":" + std::to_string(score1) + ",\"score2\":" + std::to_string(score2) +
         "}\n\n";
}

class EventStreams : public ::testing::Test {
 protected:
  void StartWith(const ZqWebServerLimits& limits) {
    m_source.Publish(MatchState{1, 0, 2, 1, 4});
    m_server.SetLimits(limits);
    m_server.SetFeed(&m_source, testing::ScoresJson(&m_padding), testing::ScoresJsonArray(), testing::kOverlayPage);
    ASSERT_TRUE(m_server.Start(&m_callback, 0));
  }
  // Opens a stream and reads its head; the caller checks Connected and the returned status line.
  std::unique_ptr<RawHttpClient> Subscribe(std::string* statusLine = nullptr, int receiveBufferBytes = 0) {
    auto client = std::make_unique<RawHttpClient>(m_server.BoundPort(), receiveBufferBytes);
    client->Send("GET /events HTTP/1.1\r\n\r\n");
    const auto head = client->ReadResponse(true);
    if (statusLine != nullptr) *statusLine = head ? head->statusLine : "no reply";
    return client;
  }
  void Publish(int score1, int score2) {
    m_source.Publish(MatchState{1, 0, score1, score2, 0});
    m_server.NotifyStateChanged();
  }

  testing::PublishedStateCallback m_callback;
  testing::FakeMatchSource m_source;
  std::atomic<std::size_t> m_padding{0};
  ZqWebServer m_server;
};

TEST_F(EventStreams, OpenWithTheStreamHeadersAndTheCurrentMatch) {
  StartWith({});
  RawHttpClient client(m_server.BoundPort());
  ASSERT_TRUE(client.Send("GET /events HTTP/1.1\r\n\r\n"));
  const auto head = client.ReadResponse(true);
  ASSERT_TRUE(head);
  EXPECT_EQ(head->statusLine, "HTTP/1.1 200 OK");
  EXPECT_THAT(head->HeaderNames(), ElementsAre("Server", "Content-Type", "Access-Control-Allow-Origin",
                                               "Cache-Control", "Transfer-Encoding", "Date"));
  EXPECT_EQ(head->Header("Content-Type"), "text/event-stream");
  EXPECT_EQ(head->Header("Cache-Control"), "no-store");
  EXPECT_EQ(client.ReadStreamMessage(), MatchEvent(2, 1));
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

TEST_F(EventStreams, KeepAliveCommentsFlowAndTheStreamOutlivesTheIdleLimit) {
  StartWith({.idleTimeoutSeconds = 1, .streamKeepAliveSeconds = 1});
  auto client = Subscribe();
  ASSERT_EQ(client->ReadStreamMessage(), MatchEvent(2, 1));
  // Three comments a second apart: well past the one-second idle limit of other connections.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(client->ReadStreamMessage(), ": keep-alive\n\n") << i;
  Publish(7, 7);
  // A slow test thread may let another comment in before the event.
  auto message = client->ReadStreamMessage();
  if (message == ": keep-alive\n\n") message = client->ReadStreamMessage();
  EXPECT_EQ(message, MatchEvent(7, 7));
}

TEST_F(EventStreams, SixtyFourSubscribersAreServedAndTheNextIsRefused) {
  StartWith({});
  std::vector<std::unique_ptr<RawHttpClient>> clients;
  for (int i = 0; i < 64; ++i) {
    std::string status;
    clients.push_back(Subscribe(&status));
    ASSERT_EQ(status, "HTTP/1.1 200 OK") << "subscriber " << i;
    ASSERT_EQ(clients.back()->ReadStreamMessage(), MatchEvent(2, 1)) << "subscriber " << i;
  }
  std::string status;
  Subscribe(&status);
  EXPECT_EQ(status, "HTTP/1.1 503 Service Unavailable");
  Publish(4, 4);
  for (auto& client : clients) EXPECT_EQ(client->ReadStreamMessage(), MatchEvent(4, 4));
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
  StartWith({.maxStreamBacklogBytes = 64 * 1024});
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

TEST_F(EventStreams, StopWithOpenStreamsReturnsAndClosesThemAll) {
  StartWith({});
  std::vector<std::unique_ptr<RawHttpClient>> clients;
  for (int i = 0; i < 5; ++i) {
    clients.push_back(Subscribe());
    ASSERT_TRUE(clients.back()->ReadStreamMessage());
  }
  m_server.Stop();
  for (auto& client : clients) EXPECT_TRUE(client->WaitForClose());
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
