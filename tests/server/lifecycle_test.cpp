// Starting and stopping: failures leave nothing behind, and Stop always ends the thread and the sockets.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "fake_match.h"
#include "held_state_callback.h"
#include "listening_socket.h"
#include "raw_http_client.h"
#include "zq_web_server.h"

namespace velmarch {
namespace {

using test::Exchange;
using test::RawHttpClient;

bool ServesState(std::uint16_t port) {
  const auto reply = Exchange(port, "GET /state HTTP/1.1\r\n\r\n");
  return reply && reply->statusLine == "HTTP/1.1 200 OK" && reply->body == "0 0 0 0 0";
}

TEST(ServerLifecycle, StartWithoutCallbackFailsAndListensNowhere) {
  ZqWebServer server;
  EXPECT_FALSE(server.Start(nullptr, 0));
  EXPECT_EQ(server.BoundPort(), 0);
  server.Stop();
  EXPECT_EQ(server.BoundPort(), 0);
}

TEST(ServerLifecycle, StopOfANeverStartedServerAndASecondStopDoNothing) {
  ZqWebServer server;
  server.Stop();
  server.Stop();
  test::FakeMatch callback;
  ASSERT_TRUE(server.Start(&callback, 0));
  server.Stop();
  server.Stop();
  EXPECT_EQ(server.BoundPort(), 0);
}

TEST(ServerLifecycle, PortInUseFailsThenStopFreesAndAFreePortWorks) {
  // Another program's socket on every interface, as the server would bind.
  const test::ListeningSocket other(0, test::ListeningSocket::Interface::Any);
  ASSERT_NE(other.Port(), 0);
  test::FakeMatch callback;
  ZqWebServer server;
  EXPECT_FALSE(server.Start(&callback, other.Port()));
  EXPECT_EQ(server.BoundPort(), 0);
  server.Stop();
  ASSERT_TRUE(server.Start(&callback, 0));
  EXPECT_NE(server.BoundPort(), 0);
  EXPECT_TRUE(ServesState(server.BoundPort()));
}

TEST(ServerLifecycle, PortZeroGetsAPortFromTheSystemAndStopReleasesIt) {
  test::FakeMatch callback;
  ZqWebServer server;
  ASSERT_TRUE(server.Start(&callback, 0));
  const std::uint16_t port = server.BoundPort();
  ASSERT_NE(port, 0);
  EXPECT_TRUE(ServesState(port));
  server.Stop();
  EXPECT_FALSE(RawHttpClient(port).Connected());
  // The same port can be taken again at once.
  ASSERT_TRUE(server.Start(&callback, port));
  EXPECT_TRUE(ServesState(port));
}

TEST(ServerLifecycle, StopRightAfterStartEndsTheThreadBeforeItsLoopRuns) {
  test::FakeMatch callback;
  for (int i = 0; i < 50; ++i) {
    ZqWebServer server;
    ASSERT_TRUE(server.Start(&callback, 0));
    server.Stop();
  }
}

TEST(ServerLifecycle, ManyStartStopCyclesEachServe) {
  test::FakeMatch callback;
  ZqWebServer server;
  for (int i = 0; i < 30; ++i) {
    ASSERT_TRUE(server.Start(&callback, 0)) << "cycle " << i;
    ASSERT_TRUE(ServesState(server.BoundPort())) << "cycle " << i;
    server.Stop();
  }
  EXPECT_EQ(callback.StateReads(), 30);
}

// A second Start without Stop used to free the running loop's event base under it.
TEST(ServerLifecycle, StartOnARunningServerReplacesItCleanly) {
  test::FakeMatch callback;
  ZqWebServer server;
  ASSERT_TRUE(server.Start(&callback, 0));
  const std::uint16_t first = server.BoundPort();
  ASSERT_TRUE(server.Start(&callback, 0));
  EXPECT_TRUE(ServesState(server.BoundPort()));
  EXPECT_FALSE(RawHttpClient(first).Connected());
}

TEST(ServerLifecycle, DestructorStopsARunningServer) {
  test::FakeMatch callback;
  std::uint16_t port = 0;
  {
    ZqWebServer server;
    ASSERT_TRUE(server.Start(&callback, 0));
    port = server.BoundPort();
    ASSERT_TRUE(ServesState(port));
  }
  EXPECT_FALSE(RawHttpClient(port).Connected());
}

TEST(ServerLifecycle, StopWaitsForAStateReplyInProgress) {
  test::HeldStateCallback callback;
  ZqWebServer server;
  ASSERT_TRUE(server.Start(&callback, 0));
  RawHttpClient client(server.BoundPort());
  ASSERT_TRUE(client.Send("GET /state HTTP/1.1\r\n\r\n"));
  ASSERT_TRUE(callback.WaitUntilEntered());

  std::atomic<bool> stopping = false;
  auto stopped = std::async(std::launch::async, [&] {
    stopping = true;
    server.Stop();
    // Stop may return only once GetState has returned.
    return callback.Finished();
  });
  while (!stopping) std::this_thread::yield();
  // Give Stop the chance to run ahead of the held reply; the check above does not depend on it.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(callback.Finished());
  callback.Release();
  EXPECT_TRUE(stopped.get());
}

TEST(ServerLifecycle, StopClosesAConnectionWithAnUnansweredRequest) {
  test::FakeMatch callback;
  ZqWebServer server;
  ASSERT_TRUE(server.Start(&callback, 0));
  RawHttpClient halfSent(server.BoundPort());
  ASSERT_TRUE(halfSent.Send("GET /state HTTP/1.1\r\nHost: x\r\n"));
  // A full exchange on a second connection shows that the loop has taken the first one in.
  ASSERT_TRUE(ServesState(server.BoundPort()));
  server.Stop();
  EXPECT_TRUE(halfSent.WaitForClose());
}

}  // namespace
}  // namespace velmarch
