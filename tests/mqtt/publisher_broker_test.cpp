// The publisher against a real Mosquitto broker: retained messages for late subscribers, every
// change delivered, the shoot-out's record beside the match, the teams and the events retained and
// each new event sent once, a restarted broker brought up to date, a frozen broker given only the
// newest match, "offline" on a clean stop, a broker that is not there at start-up reached once it
// comes, and the minute's republication.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "event_feed.h"
#include "listening_socket.h"
#include "local_instant.h"
#include "loopback_http.h"
#include "match_feed.h"
#include "match_state.h"
#include "mosquitto_broker.h"
#include "mqtt_match_publisher.h"
#include "mqtt_subscriber.h"
#include "phase_feed.h"
#include "scoped_format.h"

namespace velmarch {
namespace {

using test::MosquittoBroker;
using test::MqttSubscriber;
using test::OnMatchDay;

const std::string kPrefix = "velmarch-test/pitch-1";
const LocalTicks kKickOff = OnMatchDay(15, 0, 0);

// Teams whose texts must reach the subscriber exactly as typed.
MatchTeams MarkupTeams() {
  MatchTeams teams;
  teams.Team(1) = {"<b>&\"", "B&", "#1f4ea8", "#ffffff"};
  teams.Team(2) = {"Southgate \\ Athletic", "SGA", "#c8102e", "#000000"};
  return teams;
}

// Records an event and hands the new list to the match, as the console publishes it.
void Record(MatchState& match, MatchEvents& events, const MatchEvent& event) {
  ASSERT_TRUE(RecordEvent(events, event));
  match.events = std::make_shared<const MatchEvents>(events);
}

// What the operator sees of broker trouble, collected from the publishing thread.
class Reports {
 public:
  PublisherReporter Reporter() {
    return [this](const PublisherNews& news) {
      std::unique_lock lock(m_mutex);
      // The line says whether the publisher is connected again; so must the flag.
      m_messages.push_back(news.line + (news.connected ? " [connected]" : " [trying]"));
      m_added.notify_all();
      // Heard before the first publication after the reconnect, so holding here holds that back.
      if (news.connected) m_added.wait_for(lock, std::chrono::seconds(30), [this] { return !m_holding; });
    };
  }
  // Makes the publishing thread wait, once reconnected, until ReleaseReconnection.
  void HoldReconnection() {
    const std::lock_guard lock(m_mutex);
    m_holding = true;
  }
  void ReleaseReconnection() {
    {
      const std::lock_guard lock(m_mutex);
      m_holding = false;
    }
    m_added.notify_all();
  }
  // Waits, bounded, for a message that contains text.
  bool WaitFor(const std::string& text) {
    std::unique_lock lock(m_mutex);
    return m_added.wait_for(lock, std::chrono::seconds(30), [&] {
      for (const std::string& message : m_messages) {
        if (message.find(text) != std::string::npos) return true;
      }
      return false;
    });
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_added;
  std::vector<std::string> m_messages;
  bool m_holding = false;
};

class PublisherWithBroker : public ::testing::Test {
 protected:
  void SetUp() override {
    if (test::FindMosquitto().empty()) GTEST_SKIP() << "no mosquitto broker installed (Debian package mosquitto)";
    m_broker = std::make_unique<MosquittoBroker>();
    ASSERT_NE(m_broker->Port(), 0) << "the broker did not start";
  }

  std::unique_ptr<MqttMatchPublisher> MakePublisher(PublisherTiming timing = {}) {
    return std::make_unique<MqttMatchPublisher>(MqttUrl{"127.0.0.1", m_broker->Port(), kPrefix}, m_reports.Reporter(),
                                                [this] { return m_now.load(); }, timing);
  }
  std::unique_ptr<MqttSubscriber> Subscribe() {
    auto subscriber = std::make_unique<MqttSubscriber>(m_broker->Port(), kPrefix + "/#");
    EXPECT_TRUE(subscriber->Ready());
    return subscriber;
  }
  // Whether the subscriber's newest match, state, shoot-out, phase, teams, events and statistics are
  // those of this match at the test's now.
  bool Sees(MqttSubscriber& subscriber, const MatchState& match) {
    const MatchSnapshot snapshot{match, m_now.load()};
    return subscriber.WaitForPayload(kPrefix + "/state", StateText(match, snapshot.now)) &&
           subscriber.WaitForPayload(kPrefix + "/match", MatchStreamJson(snapshot)) &&
           subscriber.WaitForPayload(kPrefix + "/shootout", ShootoutJson(match.shootout)) &&
           subscriber.WaitForPayload(kPrefix + "/phase", PhaseJson(snapshot)) &&
           subscriber.WaitForPayload(kPrefix + "/teams", TeamsJson(TeamsOf(match))) &&
           subscriber.WaitForPayload(kPrefix + "/events", EventsJson(EventsOf(match))) &&
           subscriber.WaitForPayload(kPrefix + "/statistics", StatisticsJson(match.statistics));
  }
  // Whether the subscriber has seen the republication at a later instant, after everything the
  // publisher sent before it.
  bool SeesRepublished(MqttSubscriber& subscriber, const MatchState& match) {
    m_now += 60 * kTicksPerSecond;
    return Sees(subscriber, match);
  }

  std::unique_ptr<MosquittoBroker> m_broker;
  Reports m_reports;
  std::atomic<LocalTicks> m_now{kKickOff + 754 * kTicksPerSecond};
};

TEST_F(PublisherWithBroker, LateSubscriberReceivesTheRetainedCurrentMatch) {
  auto publisher = MakePublisher();
  const auto early = Subscribe();
  publisher->Start({1, kKickOff, 0, 0, 0});
  ASSERT_TRUE(Sees(*early, {1, kKickOff, 0, 0, 0}));
  const MatchState current{1, kKickOff, 2, 1, 0};
  publisher->Publish(current);
  ASSERT_TRUE(Sees(*early, current));

  const auto late = Subscribe();
  EXPECT_TRUE(Sees(*late, current));
  EXPECT_TRUE(late->WaitForPayload(kPrefix + "/status", "online"));
}

TEST_F(PublisherWithBroker, EachChangeReachesTheSubscriber) {
  auto publisher = MakePublisher();
  const auto subscriber = Subscribe();
  publisher->Start({});
  ASSERT_TRUE(Sees(*subscriber, {}));
  const MatchState changes[] = {
      {1, kKickOff, 0, 0, 0},                          // first period started
      {1, kKickOff, 1, 0, 0},                          // a goal
      {1, kKickOff, 1, 0, 3},                          // additional minutes announced
      {1, kKickOff + kTicksPerSecond * 2, 1, 0, 3},    // kick-off time corrected
      {0, kKickOff + kTicksPerSecond * 2, 1, 0, 3},    // period ended
      {2, OnMatchDay(16, 0, 0), 1, 0, 3},              // second period
  };
  for (const MatchState& change : changes) {
    publisher->Publish(change);
    EXPECT_TRUE(Sees(*subscriber, change)) << StateText(change, m_now.load());
  }
}

TEST_F(PublisherWithBroker, ShootoutTopicIsNullUntilTheShootoutBeginsThenCarriesItsKicks) {
  const test::ScopedFormat format("2x40+2x10+pen");  // before the publishing thread reads it
  auto publisher = MakePublisher();
  const auto subscriber = Subscribe();
  MatchState match{4, kKickOff, 1, 1, 0};
  publisher->Start(match);
  ASSERT_TRUE(Sees(*subscriber, match));
  EXPECT_TRUE(subscriber->WaitForPayload(kPrefix + "/shootout", "null"));

  match.period = 5;
  match.shootout.begun = true;
  publisher->Publish(match);
  EXPECT_TRUE(subscriber->WaitForPayload(
      kPrefix + "/shootout",
      R"({"kicks1":[],"kicks2":[],"goals1":0,"goals2":0,"next":1,"decided":false,"winner":0,"first":null})"));
  for (const Kick kick : {Kick{1, KickResult::kScored}, Kick{2, KickResult::kMissed}, Kick{1, KickResult::kScored}}) {
    match.shootout.kicks.push_back(kick);
    publisher->Publish(match);
  }
  EXPECT_TRUE(subscriber->WaitForPayload(
      kPrefix + "/shootout",
      R"({"kicks1":["scored","scored"],"kicks2":["missed"],"goals1":2,"goals2":0,"next":2,"decided":false,)"
      R"("winner":0,"first":1})"));
  EXPECT_TRUE(Sees(*subscriber, match));
  // Retained, like the match: a late subscriber gets the record at once.
  EXPECT_TRUE(Sees(*Subscribe(), match));
}

// The phase has a retained topic of its own: a clock graphic that shows only the break needs no
// more than it.
TEST_F(PublisherWithBroker, PhaseTopicSaysTheBreakAndWhenItEnds) {
  auto publisher = MakePublisher();
  const auto subscriber = Subscribe();
  MatchEvents events;
  RecordKickOff(events, 1, kKickOff, 0);
  RecordPeriodEnd(events, kKickOff + 754 * kTicksPerSecond, 0, 1, 0);
  MatchState halfTime{0, kKickOff, 1, 0, 0};
  halfTime.events = std::make_shared<const MatchEvents>(events);
  publisher->Start(halfTime);
  EXPECT_TRUE(subscriber->WaitForPayload(
      kPrefix + "/phase",
      R"({"phase":"break","break":{"next":"Time 2","nextPeriod":2,"halfTime":true,)"
      R"("endsAt":"2026-05-16T15:27:34.000+00:00","remainingMs":900000},"finish":null})"));
  EXPECT_TRUE(Sees(*Subscribe(), halfTime));
}

// The statistics have a retained topic of its own: a graphic of the counters needs no more than it.
TEST_F(PublisherWithBroker, StatisticsTopicCarriesEachTeamsCountersAndIsRetained) {
  auto publisher = MakePublisher();
  const auto subscriber = Subscribe();
  MatchState match{1, kKickOff, 0, 0, 0};
  publisher->Start(match);
  ASSERT_TRUE(Sees(*subscriber, match));
  match.statistics.Value(1, *StatisticNamed("corners")) = 3;
  match.statistics.Value(2, *StatisticNamed("saves")) = 999;
  publisher->Publish(match);
  EXPECT_TRUE(subscriber->WaitForPayload(
      kPrefix + "/statistics",
      R"({"home":{"shots":0,"shotsOnTarget":0,"corners":3,"fouls":0,"offsides":0,"saves":0},)"
      R"("away":{"shots":0,"shotsOnTarget":0,"corners":0,"fouls":0,"offsides":0,"saves":999}})"));
  EXPECT_TRUE(Sees(*Subscribe(), match));
}

TEST_F(PublisherWithBroker, TeamsAndEventsAreRetainedAndEachNewEventIsSentOnce) {
  PublisherTiming timing;
  timing.republish = std::chrono::milliseconds(50);
  auto publisher = MakePublisher(timing);
  const auto live = Subscribe();
  MatchState match{1, kKickOff, 1, 0, 0};
  match.teams = std::make_shared<const MatchTeams>(MarkupTeams());
  MatchEvents events;
  // Recorded before the start, so already history: only in the list.
  Record(match, events, {.type = EventType::kGoal, .team = 1, .minute = "9'", .player = {9, "A. Striker"}});
  publisher->Start(match);
  ASSERT_TRUE(Sees(*live, match));
  EXPECT_TRUE(live->WaitForPayload(kPrefix + "/teams",
                                   R"({"home":{"name":"<b>&\"","short":"B&","colour":"#1f4ea8",)"
                                   R"("textColour":"#ffffff"},"away":{"name":"Southgate \\ Athletic",)"
                                   R"("short":"SGA","colour":"#c8102e","textColour":"#000000"}})"));

  // Two recorded between publications: one message each, in the order recorded.
  Record(match, events, {.type = EventType::kYellow, .team = 2, .minute = "12'", .player = {4, "B. Back"}});
  Record(match, events, {.type = EventType::kGoal, .team = 2, .minute = "13'"});
  match.score2 = 1;
  publisher->Publish(match);
  ASSERT_TRUE(Sees(*live, match));
  const std::vector<std::string> announced = {EventJson(events.events[1]), EventJson(events.events[2])};
  ASSERT_TRUE(live->WaitForPayload(kPrefix + "/event", announced.back()));

  // An edit and a deletion change the list alone; republications announce nothing again.
  EventWithId(events, 3)->player = {10, "C. Forward"};
  ASSERT_TRUE(DeleteEvent(events, 1));
  match.events = std::make_shared<const MatchEvents>(events);
  match.score1 = 0;
  publisher->Publish(match);
  ASSERT_TRUE(Sees(*live, match));
  ASSERT_TRUE(SeesRepublished(*live, match));
  EXPECT_EQ(live->Received(kPrefix + "/event"), announced);

  // A subscriber that comes later gets the list, and no event as if it had just happened.
  const auto late = Subscribe();
  ASSERT_TRUE(Sees(*late, match));
  ASSERT_TRUE(SeesRepublished(*late, match));
  EXPECT_TRUE(late->Received(kPrefix + "/event").empty());
}

TEST_F(PublisherWithBroker, EventsRecordedWhileTheBrokerIsAwayComeOnlyInTheListAfterTheReconnect) {
  auto publisher = MakePublisher();
  MatchState match{1, kKickOff, 0, 0, 0};
  MatchEvents events;
  publisher->Start(match);
  ASSERT_TRUE(Sees(*Subscribe(), match));
  m_broker->Stop();
  ASSERT_TRUE(m_reports.WaitFor("); reconnecting [trying]"));
  Record(match, events, {.type = EventType::kGoal, .team = 1, .minute = "14'"});
  match.score1 = 1;
  publisher->Publish(match);

  // The subscriber is in place before the publisher's first publication after the reconnect.
  m_reports.HoldReconnection();
  ASSERT_TRUE(m_broker->Start());
  const auto after = Subscribe();
  m_reports.ReleaseReconnection();
  ASSERT_TRUE(Sees(*after, match));

  Record(match, events, {.type = EventType::kRed, .team = 2, .minute = "20'", .player = {5, ""}});
  publisher->Publish(match);
  ASSERT_TRUE(after->WaitForPayload(kPrefix + "/event", EventJson(events.events[1])));
  EXPECT_EQ(after->Received(kPrefix + "/event"), std::vector{EventJson(events.events[1])});
}

// Whether the operator changes the match while the broker is down.
class BrokerRestart : public PublisherWithBroker, public ::testing::WithParamInterface<bool> {};

TEST_P(BrokerRestart, MidMatchIsFollowedByTheCurrentMatchAgain) {
  auto publisher = MakePublisher();
  MatchState current{1, kKickOff, 1, 0, 0};
  publisher->Start(current);
  {
    const auto before = Subscribe();
    ASSERT_TRUE(Sees(*before, current));
  }
  m_broker->Stop();  // without persistence the broker forgets every retained message
  ASSERT_TRUE(m_reports.WaitFor("lost the connection to the MQTT broker at 127.0.0.1:"));
  ASSERT_TRUE(m_reports.WaitFor("); reconnecting [trying]"));
  if (GetParam()) {
    current.score1 = 2;
    publisher->Publish(current);
  }
  ASSERT_TRUE(m_broker->Start());

  const auto after = Subscribe();
  EXPECT_TRUE(Sees(*after, current));
  EXPECT_TRUE(after->WaitForPayload(kPrefix + "/status", "online"));
  EXPECT_TRUE(m_reports.WaitFor("connected to the MQTT broker at 127.0.0.1:" + std::to_string(m_broker->Port()) +
                                " [connected]"));
}

INSTANTIATE_TEST_SUITE_P(ChangedWhileDown, BrokerRestart, ::testing::Bool());

TEST_F(PublisherWithBroker, CleanStopLeavesStatusOffline) {
  auto publisher = MakePublisher();
  const auto subscriber = Subscribe();
  publisher->Start({});
  ASSERT_TRUE(subscriber->WaitForPayload(kPrefix + "/status", "online"));
  publisher->Stop();
  EXPECT_TRUE(subscriber->WaitForPayload(kPrefix + "/status", "offline"));
  EXPECT_TRUE(Subscribe()->WaitForPayload(kPrefix + "/status", "offline"));
}

TEST_F(PublisherWithBroker, BrokerMissingAtStartIsReachedOnceItComes) {
  const std::uint16_t port = test::FreeLoopbackPort();
  ASSERT_NE(port, 0);
  m_broker = std::make_unique<MosquittoBroker>(port);  // not started yet
  auto publisher = MakePublisher();
  const MatchState current{2, OnMatchDay(16, 0, 0), 3, 3, 0};
  publisher->Start(current);
  ASSERT_TRUE(m_reports.WaitFor("cannot reach the MQTT broker at 127.0.0.1:" + std::to_string(port)));
  ASSERT_TRUE(m_reports.WaitFor("still trying [trying]"));

  ASSERT_TRUE(m_broker->Start());
  EXPECT_TRUE(Sees(*Subscribe(), current));
}

TEST_F(PublisherWithBroker, RepublishesAnUnchangedMatchWithTheTimeOfPublication) {
  PublisherTiming timing;
  timing.republish = std::chrono::milliseconds(50);
  auto publisher = MakePublisher(timing);
  const auto subscriber = Subscribe();
  const MatchState running{1, kKickOff, 0, 0, 0};
  publisher->Start(running);
  ASSERT_TRUE(Sees(*subscriber, running));
  m_now += 60 * kTicksPerSecond;  // a minute later, nothing published by the operator
  EXPECT_TRUE(Sees(*subscriber, running));
}

TEST_F(PublisherWithBroker, BrokerTooSlowToAnswerGetsOnlyTheNewestMatchOnceItCatchesUp) {
  auto publisher = MakePublisher();
  const auto subscriber = Subscribe();
  publisher->Start({});
  ASSERT_TRUE(Sees(*subscriber, {}));
  m_broker->Pause();
  MatchState match{1, kKickOff, 0, 0, 0};
  // Spaced out so the publishing thread takes most of them one by one instead of only the last.
  for (match.score1 = 1; match.score1 <= 200; ++match.score1) {
    publisher->Publish(match);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  --match.score1;
  m_broker->Resume();
  EXPECT_TRUE(Sees(*subscriber, match));
  EXPECT_LT(subscriber->Received(kPrefix + "/state").size(), 50u) << "every change was queued, not only the newest";
}

// A listener that takes connections into its backlog and never answers, like a hung broker.
TEST(PublisherWithSilentBroker, StopsWithoutWaitingForIt) {
  const test::ListeningSocket silent;
  ASSERT_NE(silent.Port(), 0);
  MqttMatchPublisher publisher({"127.0.0.1", silent.Port(), kPrefix}, {}, [] { return kKickOff; });
  publisher.Start({});
  for (int score = 1; score <= 100; ++score) publisher.Publish({1, kKickOff, score, 0, 0});
  publisher.Stop();
}

}  // namespace
}  // namespace velmarch
