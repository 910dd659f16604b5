// A client that half-closes after its pipelined requests, as `nc` does at the end of its input,
// still gets every reply, in order, and then the close.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "fake_feed.h"
#include "raw_http_client.h"
#include "server_fixture.h"

namespace velmarch {
namespace {

using test::RawHttpClient;

// Paths whose replies differ, so that a reply out of order shows.
struct Target {
  const char* path;
  const char* body;
};
constexpr Target kTargets[] = {
    {"/state", "0 0 0 0 0"},
    {"/match.json", "{\"score1\":0,\"score2\":0}"},
    {"/overlay", test::kOverlayPage},
};
constexpr int kTargetCount = sizeof kTargets / sizeof kTargets[0];

// Replies raced the end of the client's sending: without the pause in reading, three or ten
// requests lost replies in the first round nearly every time here, and under Wine even one did.
constexpr int kRounds = 20;

// Sends count pipelined GETs on a new connection and half-closes it; whether every reply then
// came, in order, followed by the close.
::testing::AssertionResult AnsweredInOrderThenClosed(std::uint16_t port, int count) {
  RawHttpClient client(port);
  std::string requests;
  for (int i = 0; i < count; ++i) {
    requests += std::string("GET ") + kTargets[i % kTargetCount].path + " HTTP/1.1\r\nHost: a\r\n\r\n";
  }
  if (!client.Connected() || !client.Send(requests)) return ::testing::AssertionFailure() << "could not send";
  client.FinishSending();
  for (int i = 0; i < count; ++i) {
    const auto reply = client.ReadResponse();
    if (!reply) return ::testing::AssertionFailure() << "no reply " << i + 1 << " of " << count;
    if (reply->statusLine != "HTTP/1.1 200 OK" || reply->body != kTargets[i % kTargetCount].body) {
      return ::testing::AssertionFailure() << "reply " << i + 1 << ": " << reply->statusLine << " " << reply->body;
    }
  }
  if (!client.WaitForClose()) return ::testing::AssertionFailure() << "the connection stayed open";
  return ::testing::AssertionSuccess();
}

class HalfClose : public test::ServerFixture, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override { StartServer({}, Feed::Scores); }
};

TEST_P(HalfClose, EveryRequestBeforeTheEndIsAnsweredInOrderThenTheConnectionCloses) {
  for (int round = 0; round < kRounds; ++round) {
    ASSERT_TRUE(AnsweredInOrderThenClosed(Port(), GetParam())) << "round " << round + 1;
  }
}

// Names each case by its number of requests in test output.
std::string RequestCount(const ::testing::TestParamInfo<int>& info) {
  return std::to_string(info.param) + "Requests";
}

INSTANTIATE_TEST_SUITE_P(Pipelines, HalfClose, ::testing::Values(1, 3, 10), RequestCount);

}  // namespace
}  // namespace velmarch
