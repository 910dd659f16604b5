// The match's events on /events: each change once, as its own message beside the match document of
// its publication, and the whole list once to a subscriber that joins.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "event_feed.h"
#include "match_feed.h"
#include "match_report.h"
#include "raw_http_client.h"
#include "server_fixture.h"
#include "server_sent_event.h"

namespace velmarch {
namespace {

using test::RawHttpClient;

// A goal of team with its scorer by number and name.
MatchEvent Goal(int team, const std::string& minute, int number, const std::string& name = {}) {
  return {.type = EventType::kGoal, .team = team, .minute = minute, .player = {number, name}};
}

// A yellow card of team for the player with this number.
MatchEvent Yellow(int team, const std::string& minute, int number) {
  return {.type = EventType::kYellow, .team = team, .minute = minute, .player = {number, ""}};
}

// The events as the console publishes them: a copy that is never changed once shared.
std::shared_ptr<const MatchEvents> Shared(const MatchEvents& events) {
  return std::make_shared<const MatchEvents>(events);
}

class MatchEventStreams : public test::ServerFixture {
 protected:
  void SetUp() override {
    m_match.Publish(MatchState{.period = 1, .score1 = 0, .score2 = 0});
    StartServer({.streamKeepAliveSeconds = 0}, Feed::Scores);
  }
  // Opens a stream and reads its head.
  std::unique_ptr<RawHttpClient> Subscribe() {
    auto client = std::make_unique<RawHttpClient>(Port());
    client->Send("GET /events HTTP/1.1\r\n\r\n");
    EXPECT_TRUE(client->ReadResponse(true));
    return client;
  }
  // Publishes the scores with these events and tells the streams.
  void Publish(int score1, std::shared_ptr<const MatchEvents> events) {
    m_match.Publish(MatchState{.period = 1, .score1 = score1, .score2 = 0, .events = std::move(events)});
    m_server.NotifyStateChanged();
  }
  // The id of the last publication's messages.
  std::string Revision() { return std::to_string(m_match.Revision()); }
  // The match document of the last publication, as the score feed writes it.
  std::string Match(int score1) {
    return ServerSentEvent("match", "{\"score1\":" + std::to_string(score1) + ",\"score2\":0}", Revision());
  }
  // One event's message of the last publication.
  std::string Message(const char* name, const MatchEvent& event) {
    return ServerSentEvent(name, EventJson(event), Revision());
  }
  // Reads the next messages and expects exactly these.
  static void ExpectNext(RawHttpClient& client, const std::vector<std::string>& expected) {
    for (const std::string& message : expected) EXPECT_EQ(client.ReadStreamMessage(), message);
  }
  // Reads up to the match document of the last publication and expects nothing but match documents
  // on the way: publications close together may merge into one.
  void ExpectOnlyMatchesUpTo(RawHttpClient& client, int score1) {
    const std::string last = Match(score1);
    for (int message = 0; message < 8; ++message) {
      const auto next = client.ReadStreamMessage();
      ASSERT_TRUE(next && next->starts_with("event: match\n")) << next.value_or("nothing");
      if (*next == last) return;
    }
    ADD_FAILURE() << "no " << last;
  }
};

TEST_F(MatchEventStreams, ANewEventGoesOnceAsItsOwnMessageAfterTheMatch) {
  auto client = Subscribe();
  ExpectNext(*client, {Match(0)});
  MatchEvents events;
  RecordEvent(events, Goal(1, "23'", 9, "A. Striker"));
  Publish(1, Shared(events));
  EXPECT_EQ(client->ReadStreamMessage(), Match(1));
  EXPECT_EQ(client->ReadStreamMessage(),
            "event: matchEvent\nid: " + Revision() +
                "\ndata: {\"id\":1,\"type\":\"goal\",\"team\":1,\"minute\":\"23'\",\"player\":{\"number\":9,"
                "\"name\":\"A. Striker\"},\"ownGoal\":false,\"penalty\":false}\n\n");
  // The same events again, kept or copied, bring match documents alone.
  const auto kept = m_match.GetMatchSnapshot().state.events;
  Publish(2, kept);
  Publish(3, Shared(events));
  Publish(4, kept);
  ExpectOnlyMatchesUpTo(*client, 4);
}

TEST_F(MatchEventStreams, EditsAndDeletionsGoAsTheirOwnMessagesDeletionsFirst) {
  auto client = Subscribe();
  ExpectNext(*client, {Match(0)});
  MatchEvents events;
  RecordEvent(events, Goal(1, "23'", 9));
  RecordEvent(events, Yellow(2, "30'", 4));
  Publish(1, Shared(events));
  ExpectNext(*client, {Match(1), Message("matchEvent", events.events[0]), Message("matchEvent", events.events[1])});

  const MatchEvent yellow = events.events[1];
  EventWithId(events, 1)->player = {10, "B. Boot"};
  DeleteEvent(events, 2);
  RecordEvent(events, Yellow(1, "45+2'", 6));
  Publish(2, Shared(events));
  ExpectNext(*client, {Match(2), Message("matchEventDeleted", yellow), Message("matchEventEdited", events.events[0]),
                       Message("matchEvent", events.events[1])});
  // Everything gone: each goes once more, as deleted.
  const MatchEvents before = events;
  DeleteEvent(events, 1);
  DeleteEvent(events, 3);
  Publish(2, Shared(events));
  ExpectNext(*client, {Match(2), Message("matchEventDeleted", before.events[0]),
                       Message("matchEventDeleted", before.events[1])});
  Publish(3, Shared(events));
  EXPECT_EQ(client->ReadStreamMessage(), Match(3));
}

TEST_F(MatchEventStreams, ASubscriberThatJoinsGetsTheListOnceAfterItsFirstMatch) {
  auto early = Subscribe();
  ExpectNext(*early, {Match(0)});
  MatchEvents events;
  RecordEvent(events, Goal(1, "12'", 7));
  RecordEvent(events, Goal(1, "40'", 9));
  Publish(2, Shared(events));
  ExpectNext(*early, {Match(2), Message("matchEvent", events.events[0]), Message("matchEvent", events.events[1])});

  auto late = Subscribe();
  ExpectNext(*late, {Match(2), ServerSentEvent("matchEvents", EventsJson(events), Revision())});
  RecordEvent(events, Yellow(2, "50'", 3));
  Publish(3, Shared(events));
  // Both get the new one alone; the early one never the list.
  for (auto* client : {early.get(), late.get()}) ExpectNext(*client, {Match(3), Message("matchEvent", events.events[2])});
  Publish(4, m_match.GetMatchSnapshot().state.events);
  for (auto* client : {early.get(), late.get()}) EXPECT_EQ(client->ReadStreamMessage(), Match(4));
}

TEST_F(MatchEventStreams, AMatchWithEventsButNoneRecordedListsNoneAndAKickOffSendsNothing) {
  MatchEvents kickedOff;
  RecordKickOff(kickedOff, 1, 1000, 0);
  Publish(0, Shared(kickedOff));
  auto client = Subscribe();
  ExpectNext(*client, {Match(0), ServerSentEvent("matchEvents", "[]", Revision())});
  RecordKickOff(kickedOff, 2, 2000, 0);
  Publish(1, Shared(kickedOff));
  ExpectOnlyMatchesUpTo(*client, 1);
}

// Regression guard: the bound on unread output once counted the message about to go, so a list
// longer than it dropped every subscriber that joined, and each came back to be dropped again.
TEST_F(MatchEventStreams, AListLongerThanTheBacklogBoundStillReachesANewSubscriber) {
  m_server.Stop();
  m_server.SetLimits({.maxStreamBacklogBytes = 1024, .streamKeepAliveSeconds = 0});
  ASSERT_TRUE(m_server.Start(&m_match, 0));
  MatchEvents events;
  for (int minute = 1; minute <= 40; ++minute) RecordEvent(events, Goal(1 + minute % 2, std::to_string(minute) + "'", minute));
  Publish(20, Shared(events));
  ASSERT_GT(EventsJson(events).size(), 4096u);
  auto client = Subscribe();
  ExpectNext(*client, {Match(20), ServerSentEvent("matchEvents", EventsJson(events), Revision())});
  Publish(21, m_match.GetMatchSnapshot().state.events);
  EXPECT_EQ(client->ReadStreamMessage(), Match(21));
}

// A list larger than the kernel's socket buffers take (some 4 MB on Linux): 4,000 goals with long names.
std::shared_ptr<const MatchEvents> ListPastTheSocketBuffers() {
  MatchEvents events;
  const std::string name(2000, 'n');
  for (int i = 1; i <= 4000; ++i) RecordEvent(events, Goal(1 + i % 2, std::to_string(i % 90 + 1) + "'", i % 99, name));
  return Shared(events);
}

// The list a new subscriber gets counts against its bound: one that leaves it unread is dropped at
// the next message, while one that reads goes on.
TEST_F(MatchEventStreams, AnUnreadEventListCountsAgainstTheBacklogBound) {
  Publish(1, ListPastTheSocketBuffers());
  auto stalled = std::make_unique<RawHttpClient>(Port(), 4096);
  ASSERT_TRUE(stalled->Send("GET /events HTTP/1.1\r\n\r\n"));
  auto reader = Subscribe();
  ASSERT_TRUE(reader->ReadStreamMessage());
  ASSERT_TRUE(reader->ReadStreamMessage());
  Publish(2, m_match.GetMatchSnapshot().state.events);
  EXPECT_EQ(reader->ReadStreamMessage(), Match(2));
  // Dropped: what the kernel held arrives, then the close. A kept stream would never close.
  EXPECT_TRUE(stalled->ReadUntilClosed());
}

// 8,000 subscribers that never read once held a copy of the list each, 2 GB together: the list is
// shared now, and past the bound on what all the queues hold a new subscriber hears 503.
TEST_F(MatchEventStreams, PastTheBoundOnQueuedBytesANewSubscriberIsToldToComeBack) {
  m_server.Stop();
  m_server.SetLimits({.maxStreamQueuedBytes = 1, .streamKeepAliveSeconds = 0, .streamRetryMilliseconds = 1500,
                      .streamRetryJitterMilliseconds = 0});
  ASSERT_TRUE(m_server.Start(&m_match, 0));
  Publish(1, ListPastTheSocketBuffers());
  auto stalled = std::make_unique<RawHttpClient>(Port(), 4096);
  ASSERT_TRUE(stalled->Send("GET /events HTTP/1.1\r\n\r\n"));
  ASSERT_TRUE(stalled->ReadResponse(true));
  const auto refused = test::Exchange(Port(), "GET /events HTTP/1.1\r\n\r\n");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->statusLine, "HTTP/1.1 503 Service Unavailable");
  EXPECT_EQ(refused->Header("Retry-After"), "2");
  EXPECT_EQ(refused->Header("Connection"), "close");
  // Once the stalled one has gone, its queue is freed and subscribers are taken again.
  stalled.reset();
  std::optional<test::HttpResponse> head;
  for (int attempt = 0; attempt < 200; ++attempt) {
    RawHttpClient client(Port());
    ASSERT_TRUE(client.Send("GET /events HTTP/1.1\r\n\r\n"));
    head = client.ReadResponse(true);
    if (head && head->statusLine == "HTTP/1.1 200 OK") break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(head);
  EXPECT_EQ(head->statusLine, "HTTP/1.1 200 OK");
}

// The ids of the events a subscriber holds after each message, from the list and the changes.
class HeldEvents {
 public:
  // Takes one message in; false when it brings an event twice or changes one the subscriber lacks.
  bool Take(const std::string& message) {
    const auto name = Field(message, "event: ");
    const auto data = Field(message, "data: ");
    if (!name || !data || *name == "match") return true;
    const nlohmann::json json = nlohmann::json::parse(*data);
    if (*name == "matchEvents") {
      for (const auto& event : json) m_held[event.at("id").get<int>()] = event.dump();
      return true;
    }
    const int id = json.at("id").get<int>();
    ++m_seen[id];
    if (*name == "matchEvent") return m_held.emplace(id, json.dump()).second;
    if (*name == "matchEventDeleted") return m_held.erase(id) == 1;
    const auto edited = m_held.find(id);
    if (edited == m_held.end()) return false;
    edited->second = json.dump();
    return true;
  }
  // The ids held, in order.
  std::vector<int> Ids() const {
    std::vector<int> ids;
    for (const auto& [id, event] : m_held) ids.push_back(id);
    return ids;
  }
  // How many messages named each recorded event.
  int TimesSeen(int id) const { return m_seen.contains(id) ? m_seen.at(id) : 0; }

 private:
  // The value of the message's first line with this field name.
  static std::optional<std::string> Field(const std::string& message, const std::string& prefix) {
    const std::size_t at = message.starts_with(prefix) ? 0 : message.find("\n" + prefix);
    if (at == std::string::npos) return std::nullopt;
    const std::size_t begin = at + (at == 0 ? 0 : 1) + prefix.size();
    return message.substr(begin, message.find('\n', begin) - begin);
  }
  std::map<int, std::string> m_held;
  std::map<int, int> m_seen;
};

// A broadcast goes out a slice of subscribers per loop turn; one that carries events must reach all
// of them whole, even when the next publication comes before it has, and a subscriber that joins
// in between must hold each event exactly once from its list and its messages.
TEST_F(MatchEventStreams, PublicationsInQuickSuccessionBringEachEventOnceToEverySubscriber) {
  constexpr std::size_t kEarly = 1000;
  std::vector<std::unique_ptr<RawHttpClient>> clients;
  for (std::size_t i = 0; i < kEarly; ++i) {
    clients.push_back(Subscribe());
    ASSERT_TRUE(clients.back()->ReadStreamMessage()) << "subscriber " << i;
  }
  MatchEvents events;
  for (int goal = 1; goal <= 6; ++goal) {
    RecordEvent(events, Goal(1, std::to_string(goal) + "'", goal));
    if (goal == 4) DeleteEvent(events, 2);
    Publish(goal, Shared(events));
    if (goal == 3) clients.push_back(Subscribe());
    // Spaced so that most come while the broadcast before is still under way.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  const std::vector<int> expected{1, 3, 4, 5, 6};
  for (std::size_t i = 0; i < clients.size(); ++i) {
    HeldEvents held;
    for (int message = 0; message < 100 && held.Ids() != expected; ++message) {
      const auto next = clients[i]->ReadStreamMessage();
      ASSERT_TRUE(next) << "subscriber " << i;
      ASSERT_TRUE(held.Take(*next)) << "subscriber " << i << ": " << *next;
    }
    ASSERT_EQ(held.Ids(), expected) << "subscriber " << i;
    if (i < kEarly) {
      for (const int id : expected) EXPECT_EQ(held.TimesSeen(id), 1) << "subscriber " << i << ", event " << id;
    }
  }
}

// The stream leaves the events out of the match document it sends with every publication; the list
// and the changes carry them instead.
TEST(MatchEventStream, TheStreamsMatchDocumentHasNoEventsAndMatchJsonHasThem) {
  test::FakeMatch match;
  MatchEvents events;
  RecordEvent(events, Goal(1, "23'", 9));
  match.Publish(MatchState{.period = 1, .score1 = 1, .events = Shared(events)});
  ZqWebServer server;
  server.SetFeed(&match, MatchJson, VmixJson, "", {MatchStreamJson, ReportHtml, ReportCsv});
  ASSERT_TRUE(server.Start(&match, 0));
  RawHttpClient client(server.BoundPort());
  ASSERT_TRUE(client.Send("GET /events HTTP/1.1\r\n\r\n"));
  ASSERT_TRUE(client.ReadResponse(true));
  const auto first = client.ReadStreamMessage();
  ASSERT_TRUE(first && first->starts_with("event: match\nid: 1\ndata: ")) << first.value_or("none");
  const auto document = nlohmann::json::parse(first->substr(first->find("data: ") + 6));
  EXPECT_FALSE(document.contains("events"));
  EXPECT_EQ(document.at("scoreText"), "1 - 0");
  EXPECT_EQ(client.ReadStreamMessage(), ServerSentEvent("matchEvents", EventsJson(events), "1"));
  const auto polled = test::Exchange(server.BoundPort(), "GET /match.json HTTP/1.1\r\n\r\n");
  ASSERT_TRUE(polled);
  EXPECT_EQ(nlohmann::json::parse(polled->body).at("events").size(), 1u);
}

}  // namespace
}  // namespace velmarch
