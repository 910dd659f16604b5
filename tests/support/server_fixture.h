// A state web server on a port the system picks, with the fake match as its dialog and, when asked,
// the test feed: the fixture every server test builds on.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "fake_feed.h"
#include "fake_match.h"
#include "raw_http_client.h"
#include "zq_web_server.h"

namespace velmarch::test {

class ServerFixture : public ::testing::Test {
 protected:
  enum class Feed { None, Scores };

  // Starts the server with these limits, serving the score feed when asked; fails the test if it cannot.
  void StartServer(const ZqWebServerLimits& limits = {}, Feed feed = Feed::None) {
    m_server.SetLimits(limits);
    if (feed == Feed::Scores) m_server.SetFeed(&m_match, ScoresJson(&m_padding), ScoresJsonArray(), kOverlayPage);
    ASSERT_TRUE(m_server.Start(&m_match, 0));
  }
  std::uint16_t Port() const { return m_server.BoundPort(); }
  // Whether a new connection still gets the state of the unchanged match.
  bool StillServesState() const {
    const auto reply = Exchange(Port(), "GET /state HTTP/1.1\r\n\r\n");
    return reply && reply->statusLine == "HTTP/1.1 200 OK";
  }

  FakeMatch m_match;
  // Text the score feed adds to each document, to make large events.
  std::atomic<std::size_t> m_padding{0};
  ZqWebServer m_server;
};

}  // namespace velmarch::test
