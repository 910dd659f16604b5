// What the server keeps for /events subscribers once they have gone: their places in the hub's
// lists are given back, and the library's record of each descriptor number was made ahead of the
// connection that used it, in blocks that later crowds reuse.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#endif

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "raw_http_client.h"
#include "server_fixture.h"

namespace velmarch {
namespace {

using test::RawHttpClient;

#ifdef _WIN32
constexpr int kCrowd = 100;
#else
// More descriptors, the test's and the server's ends together, than one block of records covers.
constexpr int kCrowd = 700;

// The highest descriptor number open in this process, among the first few thousand.
int HighestOpenDescriptor() {
  int highest = -1;
  for (int number = 0; number < 8 * kCrowd; ++number) {
    if (fcntl(number, F_GETFD) != -1) highest = number;
  }
  return highest;
}
#endif

class StreamHoldings : public test::ServerFixture {
 protected:
  // A crowd of subscribers, each past its first message.
  std::vector<std::unique_ptr<RawHttpClient>> Crowd() {
    std::vector<std::unique_ptr<RawHttpClient>> crowd;
    for (int i = 0; i < kCrowd; ++i) {
      auto client = std::make_unique<RawHttpClient>(Port());
      client->Send("GET /events HTTP/1.1\r\n\r\n");
      EXPECT_TRUE(client->ReadResponse(true) && client->ReadStreamMessage()) << "subscriber " << i;
      crowd.push_back(std::move(client));
    }
    return crowd;
  }
  // The holdings once the hub has seen every subscriber go and has let go of what they held; the
  // last reading when that does not come within a few seconds.
  ServerHoldings AfterAllHaveGone() {
    ServerHoldings holdings = m_server.Holdings();
    for (int attempt = 0; attempt < 500 && (holdings.subscribers > 0 || holdings.keptMessageBytes > 0); ++attempt) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      holdings = m_server.Holdings();
    }
    return holdings;
  }
};

TEST_F(StreamHoldings, CrowdsThatHaveGoneLeaveTheHubAsItStartedAndReuseTheDescriptorRecords) {
  m_match.Publish(MatchState{1, 0, 2, 1, 4});
  StartServer({}, Feed::Scores);
  const ServerHoldings start = m_server.Holdings();
  ASSERT_EQ(start.subscribers, 0u);
  std::size_t recordsOfTheFirstCrowd = 0;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "first crowd" : "second crowd");
    auto crowd = Crowd();
    // A publication fills the list of those a broadcast is to reach, and the message they share.
    m_match.Publish(MatchState{1, 0, 3, round, 0});
    m_server.NotifyStateChanged();
    for (auto& subscriber : crowd) ASSERT_TRUE(subscriber->ReadStreamMessage());
    const ServerHoldings held = m_server.Holdings();
    EXPECT_EQ(held.subscribers, static_cast<std::size_t>(kCrowd));
    EXPECT_GE(held.subscriberPlaces, static_cast<std::size_t>(kCrowd));
#ifndef _WIN32
    // Every connection's descriptor had its record before the library watched it.
    EXPECT_GT(held.descriptorRecords, static_cast<std::size_t>(HighestOpenDescriptor()));
#endif
    crowd.clear();
    const ServerHoldings left = AfterAllHaveGone();
    EXPECT_EQ(left.subscribers, 0u);
    EXPECT_EQ(left.subscriberPlaces, start.subscriberPlaces);
    EXPECT_EQ(left.keptMessageBytes, 0u);
    EXPECT_EQ(left.queuedBytes, 0u);
    if (round == 0) recordsOfTheFirstCrowd = left.descriptorRecords;
    EXPECT_EQ(left.descriptorRecords, recordsOfTheFirstCrowd);
  }
}

TEST_F(StreamHoldings, AStoppedServerHoldsNothing) {
  m_match.Publish(MatchState{1, 0, 2, 1, 4});
  StartServer({}, Feed::Scores);
  auto crowd = Crowd();
  m_server.Stop();
  const ServerHoldings stopped = m_server.Holdings();
  EXPECT_EQ(stopped.subscribers, 0u);
  EXPECT_EQ(stopped.subscriberPlaces, 0u);
  EXPECT_EQ(stopped.descriptorRecords, 0u);
}

}  // namespace
}  // namespace velmarch
