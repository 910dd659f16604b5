// The control API over a real socket: every refusal with its status, headers and JSON sentence and
// nothing handed on; an accepted command answered with the match after it was applied; a command the
// operator's side does not take in time answered 503 and never applied afterwards.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "raw_http_client.h"
#include "server_fixture.h"

namespace velmarch {
namespace {

using test::Exchange;
using ::testing::ElementsAre;

constexpr char kKey[] = "0123456789abcdef0123456789abcdef01234567";

const std::string kAuthorization = std::string("Authorization: Bearer ") + kKey + "\r\n";

// A POST with a JSON body and the given header lines.
std::string PostRequest(const std::string& target, const std::string& body, const std::string& headers) {
  return "POST " + target + " HTTP/1.1\r\nContent-Type: application/json\r\n" + headers +
         "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// The operator's side on a thread of its own: applies a score command to the fake match, or answers
// with the outcome the test sets, or never takes the command at all.
class FakeOperator : public IControlTarget {
 public:
  explicit FakeOperator(test::FakeMatch& match) : m_match(match), m_ui([this] { Run(); }) {}
  ~FakeOperator() override {
    {
      std::lock_guard lock(m_mutex);
      m_stopping = true;
    }
    m_wake.notify_all();
    m_ui.join();
  }

  void SubmitControl(const ControlCommand& command, std::shared_ptr<ControlTicket> ticket) override {
    std::lock_guard lock(m_mutex);
    m_queue.emplace_back(command, std::move(ticket));
    ++submitted;
    m_wake.notify_all();
  }

  std::atomic<int> submitted{0};
  std::atomic<bool> unresponsive{false};
  std::optional<ControlOutcome> refusal;
  MatchState applied;

 private:
  void Run() {
    std::unique_lock lock(m_mutex);
    while (true) {
      m_wake.wait(lock, [this] { return m_stopping || (!m_queue.empty() && !unresponsive); });
      if (m_stopping) return;
      auto [command, ticket] = std::move(m_queue.front());
      m_queue.erase(m_queue.begin());
      lock.unlock();
      if (ticket->Claim()) ticket->Complete(Apply(command));
      lock.lock();
    }
  }
  ControlOutcome Apply(const ControlCommand& command) {
    if (refusal) return *refusal;
    applied.score1 = static_cast<std::int32_t>(command.operation == ControlOperation::kAdd ? applied.score1 + command.value
                                                                                       : command.value);
    m_match.Publish(applied);
    return {};
  }

  test::FakeMatch& m_match;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::vector<std::pair<ControlCommand, std::shared_ptr<ControlTicket>>> m_queue;
  bool m_stopping = false;
  std::thread m_ui;
};

class ControlApi : public test::ServerFixture {
 protected:
  void SetUp() override { StartWithControl({}); }
  void StartWithControl(ZqWebServerLimits limits) {
    m_server.Stop();
    m_server.SetControl({&m_operator, kKey, "<!doctype html><title>control</title>"});
    StartServer(limits, Feed::Scores);
  }
  // A POST of body to target with the key.
  std::optional<test::HttpResponse> Post(const std::string& target, const std::string& body) {
    return Exchange(Port(), PostRequest(target, body, kAuthorization));
  }

  FakeOperator m_operator{m_match};
};

TEST_F(ControlApi, AnAcceptedCommandIsAnsweredWithTheMatchAfterIt) {
  const auto reply = Post("/control/score1", R"({"add": 1})");

  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->statusLine, "HTTP/1.1 200 OK");
  EXPECT_THAT(reply->HeaderNames(), ElementsAre("Server", "Content-Type", "Cache-Control", "Date", "Content-Length"));
  EXPECT_EQ(reply->Header("Content-Type"), "application/json");
  EXPECT_EQ(reply->body, R"({"score1":1,"score2":0})");
  EXPECT_EQ(Post("/control/score1", R"({"set": 7})")->body, R"({"score1":7,"score2":0})");
  EXPECT_EQ(m_operator.submitted, 2);
}

struct RefusalCase {
  const char* what;
  std::string request;
  int status;
  std::string error;
  std::vector<std::pair<std::string, std::string>> extraHeaders;
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.what; }

class ControlRefusals : public ControlApi, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ControlRefusals, SayWhyAndHandNothingOn) {
  const RefusalCase& c = GetParam();
  const auto reply = Exchange(Port(), c.request);

  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->statusLine.substr(0, 12), "HTTP/1.1 " + std::to_string(c.status));
  EXPECT_EQ(reply->Header("Content-Type"), "application/json");
  EXPECT_EQ(reply->Header("Access-Control-Allow-Origin"), std::nullopt);
  EXPECT_EQ(reply->body, R"({"error":")" + c.error + R"("})");
  for (const auto& [name, value] : c.extraHeaders) EXPECT_EQ(reply->Header(name), value) << name;
  EXPECT_EQ(m_operator.submitted, 0);
  EXPECT_EQ(m_match.GetState(), "0 0 0 0 0");
}

const std::string kWrongKey = "The control key is missing or wrong: send it as \\\"Authorization: Bearer <key>\\\".";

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
                    R"(\"add\" must be a whole number.)", {}}));

TEST_F(ControlApi, AnOutcomeFromTheDialogIsPassedOn) {
  m_operator.refusal = ControlOutcome{409, "The operator is answering."};

  const auto reply = Post("/control/score1", R"({"add":1})");

  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->statusLine, "HTTP/1.1 409 Conflict");
  EXPECT_EQ(reply->body, R"({"error":"The operator is answering."})");
}

TEST_F(ControlApi, ACommandNotTakenInTimeIsRefusedAndNeverApplied) {
  ZqWebServerLimits limits;
  limits.controlReplyTimeoutMilliseconds = 50;
  StartWithControl(limits);
  m_operator.unresponsive = true;

  const auto reply = Post("/control/score1", R"({"add":1})");

  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->statusLine, "HTTP/1.1 503 Service Unavailable");
  EXPECT_EQ(reply->body, R"({"error":"The dialog did not apply the command in time; nothing was changed."})");
  // Once the dialog takes its queue again, the late command is dropped and the next one applies.
  m_operator.unresponsive = false;
  EXPECT_EQ(Post("/control/score1", R"({"set":1})")->body, R"({"score1":1,"score2":0})");
}

TEST_F(ControlApi, ThePageNeedsNoKeyAndOtherRequestsAreUnchanged) {
  const auto page = Exchange(Port(), "GET /control HTTP/1.1\r\n\r\n");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->statusLine, "HTTP/1.1 200 OK");
  EXPECT_EQ(page->Header("Content-Type"), "text/html; charset=utf-8");
  EXPECT_EQ(page->body, "<!doctype html><title>control</title>");
  // The browser's preflight is refused by the library, so no page elsewhere may send the key.
  EXPECT_EQ(Exchange(Port(), "OPTIONS /control/score1 HTTP/1.1\r\n\r\n")->statusLine.substr(0, 12), "HTTP/1.1 501");
  EXPECT_EQ(Exchange(Port(), "POST /state HTTP/1.1\r\nContent-Length: 0\r\n\r\n")->statusLine, "HTTP/1.1 404 Not Found");
  EXPECT_TRUE(StillServesState());
}

TEST_F(ControlApi, WithoutTheOptionThereIsNoControl) {
  m_server.Stop();
  m_server.SetControl({});
  StartServer({}, Feed::Scores);

  EXPECT_EQ(Post("/control/score1", R"({"add":1})")->statusLine, "HTTP/1.1 404 Not Found");
  EXPECT_EQ(Exchange(Port(), "GET /control HTTP/1.1\r\n\r\n")->statusLine, "HTTP/1.1 404 Not Found");
  EXPECT_EQ(m_operator.submitted, 0);
}

}  // namespace
}  // namespace velmarch
