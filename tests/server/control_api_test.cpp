// The control API over a real socket: every refusal with its status, headers and JSON sentence and
// nothing handed on; an accepted command answered with the match after it was applied; a command the
// operator's side does not take in time answered 503 and never applied afterwards.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "raw_http_client.h"
#include "server_fixture.h"

namespace velmarch {
namespace {

using test::Exchange;
using ::testing::ElementsAre;

// Drives the control API by sending raw HTTP requests to a running server and comparing the
// replies byte for byte. An accepted command goes from the server to FakeOperator::SubmitControl,
// waits in its queue with a ticket, and is applied on the fake's own thread, which publishes to
// the shared fake match and completes the ticket; the reply then shows the match and its new
// revision as the ETag. ControlApi wires server, operator and match together, and must stop the
// server before it changes the control settings and starts it again. A count of submitted commands
// separates what the server refuses by itself from what the operator's side refuses.
constexpr char kKey[] = "0123456789abcdef0123456789abcdef01234567";

// Ends in its own line break, so tests append further header lines directly, or add it twice to
// provoke the refusal of a repeated header.
const std::string kAuthorization = std::string("Authorization: Bearer ") + kKey + "\r\n";

// A POST with a JSON body and the given header lines.
std::string PostRequest(const std::string& target, const std::string& body, const std::string& headers) {
  // The given header lines come before a Content-Length counted from the body. A test that passes
  // a Content-Length of its own therefore sends two of them.
  return "POST " + target + " HTTP/1.1\r\nContent-Type: application/json\r\n" + headers +
         "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// The operator's side on a thread of its own: applies a score command to the fake match, or answers
// with the outcome the test sets, or never takes the command at all.
class FakeOperator : public IControlTarget {
 public:
  // Keeps a reference to the fixture's match, which must outlive this object, and starts the
  // thread at once, so commands can be taken as soon as the constructor returns.
  explicit FakeOperator(test::FakeMatch& match) : m_match(match), m_ui([this] { Run(); }) {}
  ~FakeOperator() override {
    {
      // The flag is set under the mutex so that Run cannot test its condition, miss the change and
      // then sleep through the notification.
      std::lock_guard lock(m_mutex);
      m_stopping = true;
    }
    m_wake.notify_all();
    // Joining here keeps the mutex, queue and match reference alive until Run has returned; a
    // thread still joinable at its destruction would end the program. Commands left in the queue
    // are discarded, since Run looks at m_stopping first.
    m_ui.join();
  }

  // Only queues the command and returns; the outcome arrives later through the ticket. The throw
  // comes before anything is recorded, so a failing call leaves the queue, the last command and
  // the count as they were.
  void SubmitControl(const ControlCommand& command, std::shared_ptr<ControlTicket> ticket) override {
    if (throwing) throw std::runtime_error("the operator's side failed");
    std::lock_guard lock(m_mutex);
    last = command;
    m_queue.emplace_back(command, std::move(ticket));
    // Counts every command handed on, including those that Apply then refuses or that time out. A
    // count of zero thus proves that the server refused a request by itself.
    ++submitted;
    m_wake.notify_all();
  }

  // These three are atomic because the test's thread reads or sets them while the server or the
  // operator's thread is using them.
  std::atomic<int> submitted{0};
  std::atomic<bool> unresponsive{false};
  std::atomic<bool> throwing{false};
  // The last command handed on; read once its reply has come.
  std::optional<ControlCommand> last;
  // While set, this is the answer to every command and nothing is applied. It has no lock of its
  // own, so set it only between requests, when no command is under way.
  std::optional<ControlOutcome> refusal;
  // The operator's own copy of the match, touched only by Apply. An "add" counts from here and not
  // from the fake match, so a state that a test publishes directly is not seen by the next
  // command.
  MatchState applied;

 private:
  // Takes commands one at a time in the order they came, until the destructor asks it to stop.
  void Run() {
    std::unique_lock lock(m_mutex);
    while (true) {
      // While unresponsive is set, the thread goes on waiting even with a full queue. Clearing the
      // flag notifies nobody; the next SubmitControl does that.
      m_wake.wait(lock, [this] { return m_stopping || (!m_queue.empty() && !unresponsive); });
      if (m_stopping) return;
      // The entry is moved out and erased under the lock, and the lock is released before the
      // command is applied, so a new command can be queued meanwhile. The lock must be held again
      // before the next wait.
      auto [command, ticket] = std::move(m_queue.front());
      m_queue.erase(m_queue.begin());
      lock.unlock();
      // Apply runs only after a successful claim. A ticket that cannot be claimed is dropped with
      // its command, neither applied nor completed, which keeps a command already answered as too
      // late from changing the match.
      if (ticket->Claim()) ticket->Complete(Apply(command));
      lock.lock();
    }
  }
  // Runs on the operator's thread. A refusal returns before any Publish, so the match and its
  // revision stay as they were.
  ControlOutcome Apply(const ControlCommand& command) {
    if (refusal) return *refusal;
    // An event or teams command changes nothing the fake match shows but its revision; a recorded
    // event is given the next id.
    if (command.target == ControlTarget::kEvent || command.target == ControlTarget::kTeams) {
      // Publishing the unchanged state still raises the revision, so the reply's ETag moves
      // although the scores do not.
      m_match.Publish(applied);
      // An event command with id 0 records a new event, while an edit or a deletion names an
      // existing one. Two recorded events get 1 and 2; for an edit, a deletion or a teams command
      // the outcome holds 0, and the reply then carries no id.
      const bool records = command.event && command.event->id == 0;
      return {ControlVerdict::kApplied, {}, records ? ++m_lastEventId : 0};
    }
    // Every other target lands on score1, whatever it names: from 0, an add of 1 gives 1 and a set
    // of 7 then gives 7. Period, shoot-out and line-up commands come through here too, so their
    // tests check the command received and not a matching change of the match.
    applied.score1 = static_cast<std::int32_t>(command.operation == ControlOperation::kAdd ? applied.score1 + command.value
                                                                                       : command.value);
    m_match.Publish(applied);
    // A default outcome counts as applied and is answered with 200.
    return {};
  }

  test::FakeMatch& m_match;
  int m_lastEventId = 0;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  // Guarded by m_mutex, oldest entry first. Each command stays paired with its ticket, through
  // which the waiting request gets its answer.
  std::vector<std::pair<ControlCommand, std::shared_ptr<ControlTicket>>> m_queue;
  bool m_stopping = false;
  // Must stay the last member: members are initialised in the order of declaration, and Run uses
  // the mutex, the condition variable, the queue and m_stopping as soon as the thread starts.
  std::thread m_ui;
};

class ControlApi : public test::ServerFixture {
 protected:
  // Each test begins with a running server and default limits; a test that needs other limits
  // calls StartWithControl again.
  void SetUp() override { StartWithControl({}); }
  void StartWithControl(ZqWebServerLimits limits) {
    // Stopping first lets this be called while a server is running, because the control settings
    // and the report are put in place between a stop and the next start.
    m_server.Stop();
    m_server.SetControl({&m_operator, kKey, "<!doctype html><title>control</title>",
                         {{"control.js", "show();"}, {"control.css", "body{}"}}});
    m_server.SetRefusedKeyReport([this](const std::string& line) {
      // The server calls this while it handles requests, so the lines have a lock of their own,
      // shared with Report().
      std::lock_guard lock(m_reportMutex);
      m_report.push_back(line);
    });
    StartServer(limits, Feed::Scores);
  }
  // A POST of body to target with the key.
  std::optional<test::HttpResponse> Post(const std::string& target, const std::string& body) {
    // Sends no If-Match. Tests that need one, or a wrong key, build the request with PostRequest
    // and call Exchange themselves.
    return Exchange(Port(), PostRequest(target, body, kAuthorization));
  }

  std::vector<std::string> Report() {
    // Returns a copy made under the lock, so the test can look through it while the server goes on
    // reporting.
    std::lock_guard lock(m_reportMutex);
    return m_report;
  }

  // The match belongs to the base fixture and is therefore constructed before the operator that
  // refers to it.
  FakeOperator m_operator{m_match};
  std::mutex m_reportMutex;
  std::vector<std::string> m_report;
};

// Two commands in a row show that the reply is made after the operator has published: add 1 gives
// score 1 under tag "1", then set 7 gives score 7 under tag "2".
TEST_F(ControlApi, AnAcceptedCommandIsAnsweredWithTheMatchAfterIt) {
  const auto reply = Post("/control/score1", R"({"add": 1})");

  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->statusLine, "HTTP/1.1 200 OK");
  // ElementsAre fixes both the set of headers and their order, so one added, dropped or moved
  // fails here.
  EXPECT_THAT(reply->HeaderNames(),
              ElementsAre("Server", "Content-Type", "Cache-Control", "ETag", "Date", "Content-Length"));
  EXPECT_EQ(reply->Header("Content-Type"), "application/json");
  EXPECT_EQ(reply->Header("ETag"), "\"1\"");
  EXPECT_EQ(reply->body, R"({"score1":1,"score2":0})");
  const auto second = Post("/control/score1", R"({"set": 7})");
  EXPECT_EQ(second->body, R"({"score1":7,"score2":0})");
  EXPECT_EQ(second->Header("ETag"), "\"2\"");
  EXPECT_EQ(m_operator.submitted, 2);
  // The match document carries the same tag, for a client to send back as If-Match.
  EXPECT_EQ(Exchange(Port(), "GET /match.json HTTP/1.1\r\n\r\n")->Header("ETag"), "\"2\"");
}

// The server turns the quoted tag into the number 5 and passes it on without comparing it: nothing
// has been published yet, and the command is still answered 200. Judging the revision is left to
// the operator's side.
TEST_F(ControlApi, TheSendersRevisionAndARestartReachTheOperatorsSide) {
  ASSERT_EQ(Exchange(Port(), PostRequest("/control/period", R"({"set": 1, "restart": true})",
                                         kAuthorization + "If-Match: \"5\"\r\n"))->statusLine,
            "HTTP/1.1 200 OK");
  ASSERT_TRUE(m_operator.last);
  EXPECT_EQ(*m_operator.last, (ControlCommand{ControlTarget::kPeriod, ControlOperation::kSet, 1, true, 5}));
}

// A kick, an undo, the coin toss and a correction reach the operator's side as the body says, and the
// side's refusal comes back.
TEST_F(ControlApi, AShootoutCommandReachesTheOperatorsSideAndItsAnswerComesBack) {
  const auto kick = Exchange(Port(), PostRequest("/control/shootout", R"({"team": 2, "kick": "missed"})",
                                                 kAuthorization + "If-Match: \"0\"\r\n"));
  ASSERT_TRUE(kick);
  EXPECT_EQ(kick->statusLine, "HTTP/1.1 200 OK");
  EXPECT_EQ(kick->Header("ETag"), "\"1\"");
  ASSERT_TRUE(m_operator.last);
  // Only the members the body should set are filled in. Comparing the whole command then also
  // proves that all the others kept their defaults.
  ControlCommand expected;
  expected.target = ControlTarget::kShootout;
  expected.ifMatch = 0;
  expected.team = 2;
  expected.kick = KickResult::kMissed;
  EXPECT_EQ(*m_operator.last, expected);

  EXPECT_EQ(Post("//control//shootout", R"({"undo": true})")->statusLine, "HTTP/1.1 200 OK");
  EXPECT_TRUE(m_operator.last->undo);
  EXPECT_EQ(Post("/control/shootout", R"({"first": 2})")->statusLine, "HTTP/1.1 200 OK");
  EXPECT_EQ(m_operator.last->first, 2);
  EXPECT_EQ(Post("/control/shootout", R"({"team": 1, "number": 3, "kick": "missed"})")->statusLine,
            "HTTP/1.1 200 OK");
  // With a "number" the same body becomes a correction of that kick, here the home side's third,
  // instead of a new one.
  EXPECT_EQ(std::tuple(m_operator.last->team, m_operator.last->kickNumber, m_operator.last->kick),
            std::tuple(1, 3, KickResult::kMissed));
  m_operator.refusal = Refused(ControlVerdict::kConflict, "No shoot-out is running.");
  const auto refused = Post("/control/shootout", R"({"team": 1, "kick": "scored"})");
  EXPECT_EQ(refused->statusLine, "HTTP/1.1 409 Conflict");
  EXPECT_EQ(refused->body, R"({"error":"No shoot-out is running."})");
  // Kick, undo, first, correction and the refused kick make five. The refused one counts because
  // it was the operator's side that turned it down.
  EXPECT_EQ(m_operator.submitted, 5);
}

// Every reply used to be the whole /match.json with its list of events, which grows with the match:
// a reply is the match as the event stream sends it, and /match.json alone carries the list.
TEST_F(ControlApi, RepliesAreTheStreamsMatchWithoutTheEventList) {
  // The feed is changed between a stop and a start, like the control settings; the operator and
  // key given in SetUp stay in force.
  m_server.Stop();
  const SnapshotFormatter withEvents = [](const MatchSnapshot& snapshot) {
    return "{\"score1\":" + std::to_string(snapshot.state.score1) + ",\"events\":[{\"id\":1}]}";
  };
  // Differs from withEvents only by the missing list, so a body shows at once which of the two
  // formatters made it.
  const SnapshotFormatter streamed = [](const MatchSnapshot& snapshot) {
    return "{\"score1\":" + std::to_string(snapshot.state.score1) + "}";
  };
  m_server.SetFeed(&m_match, withEvents, test::ScoresJsonArray(), test::kOverlayPage, {streamed, {}, {}});
  ASSERT_TRUE(m_server.Start(&m_match, 0));

  const auto score = Post("/control/score1", R"({"add": 1})");
  ASSERT_TRUE(score);
  EXPECT_EQ(score->body, R"({"score1":1})");
  EXPECT_EQ(score->Header("ETag"), "\"1\"");
  // The id is put in as the last member of the streamed object: {"score1":1} becomes
  // {"score1":1,"id":1}.
  EXPECT_EQ(Post("/control/event", R"({"type": "goal", "team": 1})")->body, R"({"score1":1,"id":1})");
  EXPECT_EQ(Post("/control/check", "")->body, R"({"score1":1})");
  const auto document = Exchange(Port(), "GET /match.json HTTP/1.1\r\n\r\n");
  ASSERT_TRUE(document);
  EXPECT_EQ(document->body, R"({"score1":1,"events":[{"id":1}]})");
  // The score and the event each published once and the key check did not, which makes revision 2.
  EXPECT_EQ(document->Header("ETag"), "\"2\"");
}

// A recorded event's reply is the match with the event's id; an edit, a deletion and a teams
// command answer with the match alone. Each reaches the operator's side as its body says.
TEST_F(ControlApi, AnEventCommandIsAnsweredWithTheMatchAndARecordedEventsId) {
  const auto goal = Exchange(Port(), PostRequest("/control/event", R"({"type": "goal", "team": 2, "player": "A. Striker"})",
                                                 kAuthorization + "If-Match: \"0\"\r\n"));
  ASSERT_TRUE(goal);
  EXPECT_EQ(goal->statusLine, "HTTP/1.1 200 OK");
  EXPECT_EQ(goal->Header("ETag"), "\"1\"");
  EXPECT_EQ(goal->body, R"({"score1":0,"score2":0,"id":1})");
  ASSERT_TRUE(m_operator.last && m_operator.last->event);
  EXPECT_EQ(m_operator.last->target, ControlTarget::kEvent);
  EXPECT_EQ(m_operator.last->ifMatch, 0U);
  // A player given as text arrives as a name with number 0. Given as a number, as in the edit
  // below, he arrives with that number and an empty name.
  EXPECT_EQ(*m_operator.last->event, (EventCommand{.type = EventType::kGoal, .team = 2, .player = EventPlayer{0, "A. Striker"}}));

  EXPECT_EQ(Post("/control/event", R"({"type": "yellow", "team": 1})")->body, R"({"score1":0,"score2":0,"id":2})");
  // An edit's reply has no id member, though the command itself names event 1.
  EXPECT_EQ(Post("//control/event", R"({"id": 1, "player": 9})")->body, R"({"score1":0,"score2":0})");
  EXPECT_EQ(m_operator.last->event, (EventCommand{.id = 1, .player = EventPlayer{9, ""}}));
  EXPECT_EQ(Post("/control/event", R"({"id": 2, "delete": true})")->body, R"({"score1":0,"score2":0})");
  EXPECT_TRUE(m_operator.last->event->remove);

  const auto teams = Post("/control/teams", R"({"home": {"name": "<b>&\"", "colour": "#1f4ea8"}})");
  EXPECT_EQ(teams->statusLine, "HTTP/1.1 200 OK");
  EXPECT_EQ(teams->body, R"({"score1":0,"score2":0})");
  EXPECT_EQ(m_operator.last->target, ControlTarget::kTeams);
  // The name arrives decoded from JSON but otherwise untouched: its markup characters are neither
  // escaped nor removed on the way to the operator's side.
  EXPECT_EQ(m_operator.last->teams[0], (TeamTexts{.name = "<b>&\"", .colour = "#1f4ea8"}));
  // Index 0 is the home team and 1 the away team. A team the body leaves out arrives with nothing
  // set.
  EXPECT_EQ(m_operator.last->teams[1], TeamTexts{});

  m_operator.refusal = Refused(ControlVerdict::kNotFound, "There is no event 9.");
  const auto refused = Post("/control/event", R"({"id": 9, "delete": true})");
  EXPECT_EQ(refused->statusLine, "HTTP/1.1 404 Not Found");
  EXPECT_EQ(refused->body, R"({"error":"There is no event 9."})");
  // Two recorded events, an edit, a deletion, the teams command and the deletion refused with 404
  // make six.
  EXPECT_EQ(m_operator.submitted, 6);
}

// The line-up and match commands reach the operator's side as their bodies say; a body refused
// never does, and the operator's refusal is answered as his words.
TEST_F(ControlApi, LineupAndMatchCommandsReachTheOperatorOrAreRefused) {
  const auto lineup = Post("/control/lineup", R"({"team": 2, "lineup": [9, 1], "captain": 9})");
  EXPECT_EQ(lineup->statusLine, "HTTP/1.1 200 OK");
  EXPECT_EQ(lineup->body, R"({"score1":0,"score2":0})");
  ASSERT_TRUE(m_operator.last && m_operator.last->lineup);
  EXPECT_EQ(m_operator.last->target, ControlTarget::kLineup);
  // The squad numbers keep the order of the body, and the member the body does not mention stays
  // empty instead of becoming an empty list.
  EXPECT_EQ(*m_operator.last->lineup, (LineupCommand{2, std::vector<int>{9, 1}, std::nullopt, 9}));

  const auto officials = Post("/control/match", R"({"referee": "<R>", "assistants": ["A"]})");
  EXPECT_EQ(officials->statusLine, "HTTP/1.1 200 OK");
  ASSERT_TRUE(m_operator.last->officials);
  EXPECT_EQ(*m_operator.last->officials,
            (OfficialsCommand{.referee = "<R>", .assistants = std::vector<std::string>{"A"}}));

  // Number 0 is outside 1 to 99, which the body alone shows, so the server refuses it without
  // asking the operator.
  const auto malformed = Post("/control/lineup", R"({"team": 1, "lineup": [0]})");
  EXPECT_EQ(malformed->statusLine, "HTTP/1.1 400 Bad Request");
  EXPECT_EQ(malformed->body, R"({"error":"\"lineup\" must be a list of at most 11 squad numbers from 1 to 99."})");

  // Number 7 is well formed, and only the operator's side can say that it is not in the squad.
  // Both refusals are answered 400, but only this one is handed on, hence the count of three.
  m_operator.refusal = Refused(ControlVerdict::kInvalid, "The home team's \"lineup\": number 7 is not in the squad.");
  const auto refused = Post("/control/lineup", R"({"team": 1, "lineup": [7]})");
  EXPECT_EQ(refused->statusLine, "HTTP/1.1 400 Bad Request");
  EXPECT_EQ(refused->body, R"({"error":"The home team's \"lineup\": number 7 is not in the squad."})");
  EXPECT_EQ(m_operator.submitted, 3);
}

// The state is published directly, without a command, so the score of 3 and tag "1" can only come
// from the match itself. The check needs the right key, yet hands nothing on and leaves the
// revision alone.
TEST_F(ControlApi, AKeyCheckAnswersWithTheMatchAndChangesNothing) {
  m_match.Publish(MatchState{0, 0, 3, 0, 0});
  const auto reply = Post("/control/check", "");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->statusLine, "HTTP/1.1 200 OK");
  EXPECT_EQ(reply->body, R"({"score1":3,"score2":0})");
  EXPECT_EQ(reply->Header("ETag"), "\"1\"");
  EXPECT_EQ(Exchange(Port(), PostRequest("/control/check", "", "Authorization: Bearer nope\r\n"))->statusLine.substr(0, 12),
            "HTTP/1.1 401");
  EXPECT_EQ(m_operator.submitted, 0);
}

// The squads are the published match's, read with the key at once and never handed on; the teams'
// texts are escaped as JSON.
TEST_F(ControlApi, TheSquadsAnswerWithThePublishedMatchsSquadLists) {
  // Before any teams are published both lists are present and empty, so a client can read them
  // without a special case.
  const auto empty = Exchange(Port(), "GET /control/squads HTTP/1.1\r\n" + kAuthorization + "\r\n");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->statusLine, "HTTP/1.1 200 OK");
  EXPECT_EQ(empty->body, R"({"home":[],"away":[]})");

  MatchTeams teams;
  teams.teams[0].squad = {{9, "A. Striker"}, {1, "<b>&\""}};
  teams.teams[1].squad = {{4, "B. Back"}};
  MatchState state;
  state.teams = std::make_shared<const MatchTeams>(teams);
  m_match.Publish(state);
  const auto reply = Exchange(Port(), "GET //control/squads HTTP/1.1\r\n" + kAuthorization + "\r\n");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->statusLine, "HTTP/1.1 200 OK");
  // Unlike the reply to a command, this one carries no ETag.
  EXPECT_THAT(reply->HeaderNames(), ElementsAre("Server", "Content-Type", "Cache-Control", "Date", "Content-Length"));
  EXPECT_EQ(reply->Header("Content-Type"), "application/json");
  EXPECT_EQ(reply->Header("Cache-Control"), "no-store");
  // Players come in the order of the squad, 9 before 1, not sorted by number. The quote in the
  // second name is escaped, while <, > and & pass through as they are.
  EXPECT_EQ(reply->body, R"({"home":[{"number":9,"name":"A. Striker"},{"number":1,"name":"<b>&\""}],)"
                         R"("away":[{"number":4,"name":"B. Back"}]})");
  EXPECT_EQ(m_operator.submitted, 0);
}

// A client whose base address ends in "/" doubles the slash before the path.
TEST_F(ControlApi, ADoubledSlashReachesTheSamePath) {
  EXPECT_EQ(Post("//control/score1", R"({"add": 1})")->body, R"({"score1":1,"score2":0})");
  // The second add gives 2, which shows that both spellings reach the same operator and that a
  // slash doubled inside the path is folded as well.
  EXPECT_EQ(Post("/control//score1", R"({"add": 1})")->body, R"({"score1":2,"score2":0})");
  EXPECT_EQ(Exchange(Port(), "GET //state HTTP/1.1\r\n\r\n")->statusLine, "HTTP/1.1 200 OK");
  EXPECT_EQ(Exchange(Port(), "GET //match.json HTTP/1.1\r\n\r\n")->statusLine, "HTTP/1.1 200 OK");
}

// Bytes that are no UTF-8 in a path quoted by the refusal once ended the program.
TEST_F(ControlApi, APathThatIsNoTextIsRefusedAndTheServerGoesOn) {
  // The byte 0xFF never occurs in UTF-8, and the reply shows U+FFFD, the replacement character, in
  // its place. The request has no key and still gets 404 and not 401, so an unknown path is
  // refused before the key is looked at.
  const auto reply = Exchange(Port(), "POST /control/\xff HTTP/1.1\r\nContent-Length: 0\r\n\r\n");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->statusLine, "HTTP/1.1 404 Not Found");
  EXPECT_EQ(reply->body, "{\"error\":\"There is no control command at /control/\xEF\xBF\xBD.\"}");
  EXPECT_TRUE(StillServesState());
  EXPECT_EQ(Post("/control/score1", R"({"add": 1})")->statusLine, "HTTP/1.1 200 OK");
}

TEST_F(ControlApi, AFailingHandlerIsAnswered500AndTheServerGoesOn) {
  // SubmitControl now throws before it queues anything, so the reply's claim that nothing was
  // changed holds.
  m_operator.throwing = true;
  const auto reply = Post("/control/score1", R"({"add": 1})");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->statusLine, "HTTP/1.1 500 Internal Server Error");
  EXPECT_EQ(reply->body, R"({"error":"The server could not handle the request; nothing was changed."})");
  m_operator.throwing = false;
  EXPECT_EQ(Post("/control/score1", R"({"add": 1})")->statusLine, "HTTP/1.1 200 OK");
}

TEST_F(ControlApi, RefusedKeysAreReportedWithTheAddressAndNeverTheKey) {
  const std::string guess = "guess-0123456789";
  ASSERT_TRUE(Exchange(Port(), PostRequest("/control/score1", R"({"add":1})", "Authorization: Bearer " + guess + "\r\n")));
  const std::vector<std::string> report = Report();
  ASSERT_EQ(report.size(), 1U);
  // The whole line is compared, so neither the key nor any part of the request can slip into it
  // unnoticed.
  EXPECT_EQ(report[0], "Control API: 1 request with a missing or wrong key from 127.0.0.1.");
  EXPECT_EQ(report[0].find(guess), std::string::npos);
  // Within the minute the next ones are counted, not printed.
  ASSERT_TRUE(Exchange(Port(), PostRequest("/control/score1", R"({"add":1})", "")));
  EXPECT_EQ(Report().size(), 1U);
}

// The error text is written as it stands inside the JSON string, with its quotes already escaped,
// because the test pastes it between fixed pieces of the body. The extra headers are checked on
// top of those every refusal must have; an empty list checks no more.
struct RefusalCase {
  const char* what;
  std::string request;
  int status;
  std::string error;
  std::vector<std::pair<std::string, std::string>> extraHeaders;
};

// GoogleTest finds this by argument-dependent lookup and prints the label for a failing case
// instead of the bytes of the struct. It must stay in the same namespace as RefusalCase.
void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.what; }

// Each row runs as a test of its own with a fresh server, operator and match, so no row can affect
// the next.
class ControlRefusals : public ControlApi, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ControlRefusals, SayWhyAndHandNothingOn) {
  const RefusalCase& c = GetParam();
  const auto reply = Exchange(Port(), c.request);

  ASSERT_TRUE(reply);
  // Twelve characters cover "HTTP/1.1 " and the three digits of the status; the reason phrase is
  // left open.
  EXPECT_EQ(reply->statusLine.substr(0, 12), "HTTP/1.1 " + std::to_string(c.status));
  EXPECT_EQ(reply->Header("Content-Type"), "application/json");
  // Without this header a browser does not let a page from another origin read the reply.
  EXPECT_EQ(reply->Header("Access-Control-Allow-Origin"), std::nullopt);
  EXPECT_EQ(reply->body, R"({"error":")" + c.error + R"("})");
  // A missing header compares as an empty optional, which differs from any expected value and so
  // fails like a wrong one.
  for (const auto& [name, value] : c.extraHeaders) EXPECT_EQ(reply->Header(name), value) << name;
  // The count shows that the operator's side was never asked, and the state below that the match
  // did not change by any other way.
  EXPECT_EQ(m_operator.submitted, 0);
  EXPECT_EQ(m_match.GetState(), "0 0 0 0 0");
}

// Missing, wrong, sent as Basic or put in the query: the sentence is the same for all, so the
// reply does not tell which it was. The backslashes are doubled because the text is compared in
// its JSON form.
const std::string kWrongKey = "The control key is missing or wrong: send it as \\\"Authorization: Bearer <key>\\\".";

// Several rows sit just past a limit. A body of 1025 spaces is one byte over 1024, and the long
// team name makes 17 + 1020 + 3 = 1040 bytes. 2147483648 is one more than a 32-bit signed integer
// holds, so it must be refused and not wrap around. The two lengths are both 9, the true size of
// the body, so it is the repetition that is refused and not a difference. A deadline of 1000 is
// one second after the epoch and has long passed.
INSTANTIATE_TEST_SUITE_P(
    Table, ControlRefusals,
    ::testing::Values(
        RefusalCase{"no key", PostRequest("/control/score1", R"({"add":1})", ""), 401, kWrongKey,
                    {{"WWW-Authenticate", "Bearer"}}},
        RefusalCase{"wrong key", PostRequest("/control/score1", R"({"add":1})", "Authorization: Bearer nope\r\n"), 401,
                    kWrongKey, {{"WWW-Authenticate", "Bearer"}}},
        RefusalCase{"key as a password", PostRequest("/control/score1", R"({"add":1})", "Authorization: Basic " + std::string(kKey) + "\r\n"),
                    401, kWrongKey, {}},
        RefusalCase{"key in the query", PostRequest(std::string("/control/score1?key=") + kKey, R"({"add":1})", ""), 401,
                    kWrongKey, {}},
        RefusalCase{"cross-site form post",
                    "POST /control/score1 HTTP/1.1\r\nOrigin: http://elsewhere.example\r\nContent-Type: text/plain\r\n"
                    "Content-Length: 9\r\n\r\n{\"add\":1}",
                    401, kWrongKey, {}},
        RefusalCase{"unknown command", PostRequest("/control/score3", R"({"add":1})", kAuthorization), 404,
                    "There is no control command at /control/score3.", {}},
        RefusalCase{"no command", PostRequest("/control/", R"({"add":1})", kAuthorization), 404,
                    "There is no control command at /control/.", {}},
        RefusalCase{"GET", "GET /control/score1 HTTP/1.1\r\n" + kAuthorization + "\r\n", 405,
                    "Control commands are sent with POST.", {{"Allow", "POST"}}},
        RefusalCase{"PUT", "PUT /control/period HTTP/1.1\r\n" + kAuthorization + "Content-Length: 0\r\n\r\n", 405,
                    "Control commands are sent with POST.", {{"Allow", "POST"}}},
        RefusalCase{"body over 1 KiB", PostRequest("/control/score1", std::string(1025, ' '), kAuthorization), 413,
                    "The body is larger than 1024 bytes.", {}},
        RefusalCase{"malformed body", PostRequest("/control/score1", R"({"add":)", kAuthorization), 400,
                    "The body is not valid JSON.", {}},
        RefusalCase{"not a whole number", PostRequest("/control/score2", R"({"add":0.5})", kAuthorization), 400,
                    R"(\"add\" must be a whole number.)", {}},
        RefusalCase{"two keys", PostRequest("/control/score1", R"({"add":1})", kAuthorization + kAuthorization), 400,
                    "The request carries Authorization twice.", {{"Connection", "close"}}},
        RefusalCase{"two lengths", PostRequest("/control/score1", R"({"add":1})", kAuthorization + "Content-Length: 9\r\n"),
                    400, "The request carries Content-Length twice.", {{"Connection", "close"}}},
        RefusalCase{"a member twice", PostRequest("/control/score1", R"({"add":1,"add":2})", kAuthorization), 400,
                    "The body names a member twice.", {}},
        RefusalCase{"a kick-off moved by more than an hour",
                    PostRequest("/control/start", R"({"addTenths":2147483648})", kAuthorization), 400,
                    R"(\"addTenths\" may move the kick-off by an hour at most (36000 tenths).)", {}},
        RefusalCase{"malformed If-Match", PostRequest("/control/score1", R"({"add":1})", kAuthorization + "If-Match: soon\r\n"),
                    400, R"(If-Match must be a revision as the ETag gives it, such as \"12\".)", {}},
        RefusalCase{"malformed deadline",
                    PostRequest("/control/score1", R"({"add":1})", kAuthorization + "Velmarch-Deadline: 12.5\r\n"), 400,
                    "Velmarch-Deadline must be milliseconds since the Unix epoch on the server's clock.", {}},
        RefusalCase{"passed deadline",
                    PostRequest("/control/score1", R"({"add":1})", kAuthorization + "Velmarch-Deadline: 1000\r\n"), 409,
                    "The command arrived after its deadline; nothing was changed.", {}},
        // The shoot-out's commands are refused as every other.
        RefusalCase{"kick without the key", PostRequest("/control/shootout", R"({"undo":true})", ""), 401, kWrongKey,
                    {{"WWW-Authenticate", "Bearer"}}},
        RefusalCase{"kick by GET", "GET /control/shootout HTTP/1.1\r\n" + kAuthorization + "\r\n", 405,
                    "Control commands are sent with POST.", {{"Allow", "POST"}}},
        RefusalCase{"kick of no team", PostRequest("/control/shootout", R"({"team":0,"kick":"scored"})", kAuthorization),
                    400, R"(\"team\" must be 1 or 2.)", {}},
        RefusalCase{"undo false", PostRequest("/control/shootout", R"({"undo":false})", kAuthorization), 400,
                    R"(\"undo\" must be true.)", {}},
        RefusalCase{"kick that is no text",
                    PostRequest("/control/shootout", "{\"team\":1,\"kick\":\"\xff\"}", kAuthorization), 400,
                    "The body is not valid JSON.", {}},
        RefusalCase{"kick with a malformed If-Match",
                    PostRequest("/control/shootout", R"({"undo":true})", kAuthorization + "If-Match: W/\"1\"\r\n"), 400,
                    R"(If-Match must be a revision as the ETag gives it, such as \"12\".)", {}},
        RefusalCase{"kick after its deadline",
                    PostRequest("/control/shootout", R"({"team":1,"kick":"scored"})",
                                kAuthorization + "Velmarch-Deadline: 1000\r\n"),
                    409, "The command arrived after its deadline; nothing was changed.", {}},
        // And so are the event and teams commands.
        RefusalCase{"event without the key", PostRequest("/control/event", R"({"type":"goal","team":1})", ""), 401,
                    kWrongKey, {{"WWW-Authenticate", "Bearer"}}},
        RefusalCase{"teams by GET", "GET /control/teams HTTP/1.1\r\n" + kAuthorization + "\r\n", 405,
                    "Control commands are sent with POST.", {{"Allow", "POST"}}},
        RefusalCase{"teams body over 1 KiB",
                    PostRequest("/control/teams", R"({"home":{"name":")" + std::string(1020, 'a') + R"("}})", kAuthorization),
                    413, "The body is larger than 1024 bytes.", {}},
        RefusalCase{"a team name that is no name",
                    PostRequest("/control/teams", R"({"away":{"name":"a\u0001"}})", kAuthorization), 400,
                    R"(The away team's \"name\" must be UTF-8 text without control characters, or \"\" to clear it.)", {}},
        RefusalCase{"a team name of no-break spaces",
                    PostRequest("/control/teams", R"({"home":{"name":"\u00a0\u3000"}})", kAuthorization), 400,
                    R"(The home team's \"name\" must not be blank, or \"\" to clear it.)", {}},
        RefusalCase{"a scorer's name turned around",
                    PostRequest("/control/event", R"({"type":"goal","team":1,"player":"\u202eregnirts"})", kAuthorization),
                    400, R"(\"player\" must not hold a bidirectional control character.)", {}},
        RefusalCase{"an unknown member of an event",
                    PostRequest("/control/event", R"({"type":"goal","team":1,"<script>":1})", kAuthorization), 400,
                    R"(An unknown member: an event command takes \"id\", \"delete\", \"type\", \"team\", \"player\", )"
                    R"(\"playerOff\", \"playerOn\", \"minute\", \"ownGoal\", \"penalty\" and \"secondYellow\".)",
                    {}},
        RefusalCase{"an event with a malformed If-Match",
                    PostRequest("/control/event", R"({"id":1,"delete":true})", kAuthorization + "If-Match: one\r\n"), 400,
                    R"(If-Match must be a revision as the ETag gives it, such as \"12\".)", {}},
        RefusalCase{"teams after their deadline",
                    PostRequest("/control/teams", R"({"home":{"name":"Rovers"}})",
                                kAuthorization + "Velmarch-Deadline: 1000\r\n"),
                    409, "The command arrived after its deadline; nothing was changed.", {}},
        // The squads hear the same refusals as a command, and a wrong method its own sentence.
        RefusalCase{"squads without the key", "GET /control/squads HTTP/1.1\r\n\r\n", 401, kWrongKey,
                    {{"WWW-Authenticate", "Bearer"}, {"Cache-Control", "no-store"}}},
        RefusalCase{"squads with a wrong key", "GET /control/squads HTTP/1.1\r\nAuthorization: Bearer nope\r\n\r\n", 401,
                    kWrongKey, {{"WWW-Authenticate", "Bearer"}}},
        RefusalCase{"squads by POST", PostRequest("/control/squads", "", kAuthorization), 405,
                    "The squads are read with GET.", {{"Allow", "GET, HEAD"}}}));

// The verdict picks the status and the text becomes the error: a conflict gives 409, as kNotFound
// gives 404 and kInvalid 400 in the tests above.
TEST_F(ControlApi, AnOutcomeFromTheDialogIsPassedOn) {
  m_operator.refusal = Refused(ControlVerdict::kConflict, "The operator is answering.");

  const auto reply = Post("/control/score1", R"({"add":1})");

  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->statusLine, "HTTP/1.1 409 Conflict");
  EXPECT_EQ(reply->body, R"({"error":"The operator is answering."})");
}

TEST_F(ControlApi, ACommandNotTakenInTimeIsRefusedAndNeverApplied) {
  ZqWebServerLimits limits;
  // A short wait keeps the test quick, since the request below is held until this time has run
  // out.
  limits.controlReplyTimeoutMilliseconds = 50;
  StartWithControl(limits);
  // The command is still accepted into the queue, but the operator's thread does not take it, so
  // the server's wait for an answer ends in 503.
  m_operator.unresponsive = true;

  const auto reply = Post("/control/score1", R"({"add":1})");

  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->statusLine, "HTTP/1.1 503 Service Unavailable");
  EXPECT_EQ(reply->body, R"({"error":"The dialog did not apply the command in time; nothing was changed."})");
  // Once the dialog takes its queue again, the late command is dropped and the next one applies.
  m_operator.unresponsive = false;
  // This command's notification is what wakes the operator's thread, which then goes through the
  // queue in order and meets the late entry before this one.
  EXPECT_EQ(Post("/control/score1", R"({"set":1})")->body, R"({"score1":1,"score2":0})");
}

TEST_F(ControlApi, ThePageNeedsNoKeyAndOtherRequestsAreUnchanged) {
  const auto page = Exchange(Port(), "GET /control HTTP/1.1\r\n\r\n");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->statusLine, "HTTP/1.1 200 OK");
  EXPECT_EQ(page->Header("Content-Type"), "text/html; charset=utf-8");
  EXPECT_EQ(page->body, "<!doctype html><title>control</title>");
  // The page and each of its files: from no cache, typed as they are, framed by no other site and
  // running this server's own script and style alone, nothing inline.
  const std::tuple<const char*, const char*, const char*> files[] = {
      {"/control", "text/html; charset=utf-8", "<!doctype html><title>control</title>"},
      {"/control/control.js", "text/javascript; charset=utf-8", "show();"},
      {"/control/control.css", "text/css; charset=utf-8", "body{}"}};
  // The path is added to each message because the same checks run for all three files, and a bare
  // failure would not say which one it was.
  for (const auto& [path, type, body] : files) {
    const auto reply = Exchange(Port(), std::string("GET ") + path + " HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(reply) << path;
    EXPECT_EQ(reply->statusLine, "HTTP/1.1 200 OK") << path;
    EXPECT_EQ(reply->Header("Content-Type"), type) << path;
    EXPECT_EQ(reply->body, body) << path;
    EXPECT_EQ(reply->Header("Cache-Control"), "no-store") << path;
    EXPECT_EQ(reply->Header("X-Content-Type-Options"), "nosniff") << path;
    EXPECT_EQ(reply->Header("X-Frame-Options"), "DENY") << path;
    // A missing policy becomes an empty string, so each search below fails with a message instead
    // of reading an empty optional.
    const std::string policy = reply->Header("Content-Security-Policy").value_or("");
    // The semicolon after the script and style entries matters: it proves that 'self' is the only
    // source listed, where a further source after it would no longer match.
    for (const char* directive : {"default-src 'self'", "script-src 'self';", "style-src 'self';", "frame-ancestors 'none'",
                                  "connect-src 'self'", "base-uri 'none'"}) {
      EXPECT_NE(policy.find(directive), std::string::npos) << path << ": " << directive;
    }
    // Catches 'unsafe-inline' and 'unsafe-eval' in whichever directive they might be added.
    EXPECT_EQ(policy.find("unsafe"), std::string::npos) << path << ": " << policy;
  }
  // A file the page does not have is the control API's, which knows no such command.
  EXPECT_EQ(Exchange(Port(), "GET /control/other.js HTTP/1.1\r\n\r\n")->statusLine, "HTTP/1.1 404 Not Found");
  // The browser's preflight is refused by the library, so no page elsewhere may send the key.
  EXPECT_EQ(Exchange(Port(), "OPTIONS /control/score1 HTTP/1.1\r\n\r\n")->statusLine.substr(0, 12), "HTTP/1.1 501");
  // POST is a control method only under /control; on the server's other paths it finds nothing.
  EXPECT_EQ(Exchange(Port(), "POST /state HTTP/1.1\r\nContent-Length: 0\r\n\r\n")->statusLine, "HTTP/1.1 404 Not Found");
  EXPECT_TRUE(StillServesState());
}

TEST_F(ControlApi, WithoutTheOptionThereIsNoControl) {
  m_server.Stop();
  // Empty settings carry no target, key or page. The server then treats the control paths as
  // unknown: even a request with the right key gets 404 and not 401, and the page is gone as well.
  m_server.SetControl({});
  StartServer({}, Feed::Scores);

  EXPECT_EQ(Post("/control/score1", R"({"add":1})")->statusLine, "HTTP/1.1 404 Not Found");
  EXPECT_EQ(Exchange(Port(), "GET /control HTTP/1.1\r\n\r\n")->statusLine, "HTTP/1.1 404 Not Found");
  EXPECT_EQ(m_operator.submitted, 0);
}

}  // namespace
}  // namespace velmarch
