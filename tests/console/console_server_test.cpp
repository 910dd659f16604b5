// The server the console owns: the switch, publications reaching the event streams, and a server
// thread that is joined before the console goes.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "console_harness.h"
#include "local_instant.h"
#include "loopback_http.h"
#include "state_poller.h"
#include "match_feed.h"
#include "raw_http_client.h"

namespace velmarch::test {
namespace {

TEST(ConsoleServer, RunAtPortStopsAndStartsTheServer) {
  ConsoleHarness h;
  h.Open();
  const std::uint16_t port = h.console.ServerPort();
  ASSERT_NE(port, 0);

  h.view.ClickRunAtPort();
  EXPECT_FALSE(h.view.runAtPortChecked);
  EXPECT_EQ(h.console.ServerPort(), 0);
  EXPECT_TRUE(h.view.portFieldEnabled);
  EXPECT_FALSE(GetBody(port, "/state"));

  h.view.ClickRunAtPort();
  EXPECT_TRUE(h.view.runAtPortChecked);
  EXPECT_NE(h.console.ServerPort(), 0);
  EXPECT_FALSE(h.view.portFieldEnabled);
  EXPECT_TRUE(GetBody(h.console.ServerPort(), "/state"));
}

TEST(ConsoleServer, OnDestroyStopsTheServerAndFreesThePort) {
  ConsoleHarness h;
  h.Open();
  const std::uint16_t port = h.console.ServerPort();

  h.console.OnDestroy();

  EXPECT_EQ(h.console.ServerPort(), 0);
  EXPECT_TRUE(PortIsFree(port));
}

TEST(ConsoleServer, PublicationsReachTheEventStreamsAndFeeds) {
  ConsoleHarness h;
  h.clock.Set(OnMatchDay(20, 47, 10));
  h.Open();
  RawHttpClient stream(h.console.ServerPort());
  ASSERT_TRUE(stream.Send("GET /events HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
  ASSERT_TRUE(stream.ReadResponse(true));
  const auto matchEvent = [&] {
    const MatchSnapshot snapshot = h.console.GetMatchSnapshot();
    return "event: match\nid: " + std::to_string(snapshot.revision) + "\ndata: " + MatchStreamJson(snapshot) + "\n\n";
  };
  EXPECT_EQ(stream.ReadStreamMessage(), std::optional(matchEvent()));

  h.view.Choose(2);
  EXPECT_TRUE(stream.StreamBrings(matchEvent()));
  h.view.Type(kScore1Field, 2);
  EXPECT_TRUE(stream.StreamBrings(matchEvent()));

  h.clock.Set(OnMatchDay(21, 35, 12, 600));
  const auto json = GetBody(h.console.ServerPort(), "/match.json");
  ASSERT_TRUE(json);
  EXPECT_NE(json->find(R"("clock":"90:00 + 03:02.6","broadcast":"90+4'")"), std::string::npos) << *json;
  const auto overlay = GetBody(h.console.ServerPort(), "/overlay");
  ASSERT_TRUE(overlay);
  EXPECT_NE(overlay->find("<html"), std::string::npos);
}

// A client keeps asking while the console goes: the server thread must be joined before the state it
// reads is freed (the sanitizers report a GetState on freed memory), and no reply may be cut short.
TEST(ConsoleServer, ServerIsJoinedBeforeTheConsoleGoes) {
  auto h = std::make_unique<ConsoleHarness>();
  h->clock.Set(OnMatchDay(15, 0, 0));
  h->Open();
  h->view.Choose(1);
  const std::uint16_t port = h->console.ServerPort();
  ASSERT_NE(port, 0);
  StatePoller client(port);
  for (int wait = 0; wait < 5000 && client.Answered() == 0; ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  h.reset();
  client.Stop();

  EXPECT_GT(client.Answered(), 0);
  EXPECT_EQ(client.Malformed(), 0);
  EXPECT_TRUE(PortIsFree(port));
}

}  // namespace
}  // namespace velmarch::test
