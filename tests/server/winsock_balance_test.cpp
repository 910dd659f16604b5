// On Windows every server start holds Winsock until its stop, however the server ends.
#include <gtest/gtest.h>

#include <winsock2.h>

#include <functional>

#include "loopback_http.h"
#include "raw_http_client.h"
#include "fake_match.h"
#include "test_socket.h"
#include "zq_web_server.h"

namespace velmarch {
namespace {

// How many WSAStartup calls are outstanding in this process. It counts by ending them all and then
// starts as many again, so call it only while no socket is open. The test clients' own start is
// made first, so that it is part of every count.
int OutstandingWinsockStarts() {
  test::StartTestSockets();
  int count = 0;
  while (count < 10'000 && WSACleanup() == 0) ++count;
  for (int i = 0; i < count; ++i) {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
  }
  return count;
}

struct Scenario {
  const char* what;
  std::function<void(IZqRemoteControlCallback&)> run;
};

TEST(WinsockBalance, EveryWayAServerEndsLeavesTheStartsAsItFoundThem) {
  test::FakeMatch callback;
  const Scenario scenarios[] = {
      {"start, serve, stop",
       [](IZqRemoteControlCallback& c) {
         ZqWebServer server;
         ASSERT_TRUE(server.Start(&c, 0));
         EXPECT_TRUE(test::Exchange(server.BoundPort(), "GET /state HTTP/1.1\r\n\r\n"));
         server.Stop();
       }},
      {"start, then the destructor",
       [](IZqRemoteControlCallback& c) {
         ZqWebServer server;
         ASSERT_TRUE(server.Start(&c, 0));
       }},
      {"a second start without a stop",
       [](IZqRemoteControlCallback& c) {
         ZqWebServer server;
         ASSERT_TRUE(server.Start(&c, 0));
         ASSERT_TRUE(server.Start(&c, 0));
         server.Stop();
       }},
      {"a start that fails on a taken port, then stop",
       [](IZqRemoteControlCallback& c) {
         ZqWebServer holder;
         ASSERT_TRUE(holder.Start(&c, 0));
         ZqWebServer second;
         EXPECT_FALSE(second.Start(&c, holder.BoundPort()));
         second.Stop();
         holder.Stop();
       }},
  };
  for (const Scenario& scenario : scenarios) {
    SCOPED_TRACE(scenario.what);
    const int before = OutstandingWinsockStarts();
    scenario.run(callback);
    EXPECT_EQ(OutstandingWinsockStarts(), before);
  }
}

TEST(WinsockBalance, AServerServesWhenTheProgramHoldsNoStartOfItsOwn) {
  const int held = OutstandingWinsockStarts();
  for (int i = 0; i < held; ++i) WSACleanup();
  test::FakeMatch callback;
  ZqWebServer server;
  const bool started = server.Start(&callback, 0);
  // The client below starts Winsock again for itself; the server must not depend on it.
  for (int i = 0; i < held; ++i) {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
  }
  ASSERT_TRUE(started);
  EXPECT_TRUE(test::GetBody(server.BoundPort(), "/state"));
}

}  // namespace
}  // namespace velmarch
