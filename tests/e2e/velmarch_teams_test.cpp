// The velmarch program with --teams FILE, --journal, --control and --mqtt, run as a process against a
// real Mosquitto: the teams of the file are served, events recorded over the control API keep the
// goals numbering the score and reach /match.json, /match.vmix.json, /events and the broker, each
// new one once; after kill -9 the same journal serves the same match with its teams and events; a
// bad teams file stops the start with its line and reason.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "loopback_http.h"
#include "match_journal.h"
#include "mosquitto_broker.h"
#include "mqtt_subscriber.h"
#include "program_process.h"
#include "program_under_test.h"
#include "raw_http_client.h"
#include "scratch_folder.h"

namespace velmarch::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The home team with a squad, and an away team whose name every output must escape.
constexpr std::string_view kTeamsFile = R"({
  "home": {
    "name": "Northfield Rovers",
    "short": "NFR",
    "colour": "#1f4ea8",
    "textColour": "#ffffff",
    "squad": [
      {"number": 9, "name": "A. Striker"},
      {"number": 7, "name": "W. Winger"},
      {"number": 14, "name": "S. Sub"}
    ]
  },
  "away": {"name": "<b>&\"", "short": "SB"}
}
)";

// The topics of the program's MQTT messages begin with this.
const std::string kPrefix = "e2e/teams";
// A bound on the stream messages read, well above the two of the opening and the two of each step.
constexpr int kMostStreamMessages = 64;

// A GET path as JSON; null when it cannot be had.
json Document(std::uint16_t port, const std::string& path) {
  const std::optional<std::string> body = GetBody(port, path);
  return body ? json::parse(*body, nullptr, false) : json();
}

// /match.json as JSON; null when it cannot be had.
json Match(std::uint16_t port) { return Document(port, "/match.json"); }

class TeamsProcess : public ::testing::Test {
 protected:
  // Starts the program with the teams file, the journal, the control key and any more options on a
  // fresh port, and waits until it serves; the key, empty when it does not serve.
  std::string Start(const std::vector<std::string>& more = {}) {
    m_port = FreeLoopbackPort();
    std::vector<std::string> options{"--port",    std::to_string(m_port), "--teams",   m_teams.string(),
                                     "--journal", m_journal.string(),     "--control", m_keyFile.string()};
    options.insert(options.end(), more.begin(), more.end());
    m_child = Launch(g_program, options, m_errors.string());
    if (!PollBody(m_child, m_port, "/state")) return {};
    return Contents(m_keyFile).substr(0, 40);
  }

  // POST /control/NAME with a JSON body and the key; the reply's status line, empty without one.
  std::string Control(const std::string& name, const std::string& body) {
    const std::optional<HttpResponse> reply =
        Exchange(m_port, "POST /control/" + name + " HTTP/1.1\r\nHost: pitch\r\nContent-Type: application/json\r\n"
                         "Authorization: Bearer " + m_key + "\r\nContent-Length: " + std::to_string(body.size()) +
                             "\r\n\r\n" + body);
    return reply ? reply->statusLine : std::string();
  }

  ScratchFolder m_folder;
  fs::path m_teams = m_folder.Path() / "teams.json";
  fs::path m_journal = m_folder.Path() / "match.json";
  fs::path m_keyFile = m_folder.Path() / "control.key";
  fs::path m_errors = m_folder.Path() / "stderr.txt";
  std::uint16_t m_port = 0;
  pid_t m_child = -1;
  std::string m_key;
};

// One command and what the feeds show after it: the scores and each event's type and team in
// /match.json; the stream message the change brings and the id of its event; the latest goal's id
// and the vMix caption of it, "{minute}" standing for that goal's minute.
struct Step {
  std::string name;
  std::string body;
  int score1;
  int score2;
  std::vector<std::pair<std::string, int>> events;
  std::string change;
  int id;
  int latestGoal;
  std::string caption;
};

// Each event of /match.json as its type and team.
std::vector<std::pair<std::string, int>> TypesAndTeams(const json& match) {
  std::vector<std::pair<std::string, int>> events;
  if (!match.contains("events") || !match["events"].is_array()) return events;
  for (const json& event : match["events"]) events.emplace_back(event.value("type", ""), event.value("team", 0));
  return events;
}

// The event of /match.json with this id; an empty object when there is none.
json EventWithId(const json& match, int id) {
  if (match.contains("events") && match["events"].is_array()) {
    for (const json& event : match["events"]) {
      if (event.value("id", 0) == id) return event;
    }
  }
  return json::object();
}

// The flat columns of /match.vmix.json: the teams of the file, and the latest goal's caption.
void ExpectVmixColumns(std::uint16_t port, const Step& step, const json& match) {
  json vmix = Document(port, "/match.vmix.json");
  ASSERT_TRUE(vmix.is_array() && vmix.size() == 1 && vmix[0].is_object()) << vmix.dump();
  json& row = vmix[0];
  EXPECT_EQ(row["name1"], "Northfield Rovers");
  EXPECT_EQ(row["name2"], "<b>&\"");
  EXPECT_EQ(row["short1"], "NFR");
  EXPECT_EQ(row["short2"], "SB");
  std::string caption = step.caption;
  if (const std::size_t at = caption.find("{minute}"); at != std::string::npos) {
    caption.replace(at, 8, EventWithId(match, step.latestGoal).value("minute", "no such goal"));
  }
  EXPECT_EQ(row["latestGoal"], caption);
}

// One Server-Sent Events message: its name and its data.
struct StreamMessage {
  std::string name;
  std::string data;
};

// The name and data of one message as the stream frames it ("event: NAME\nid: N\ndata: DATA\n\n").
StreamMessage Parsed(const std::string& message) {
  StreamMessage parsed;
  std::istringstream lines(message);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("event: ", 0) == 0) parsed.name = line.substr(7);
    if (line.rfind("data: ", 0) == 0) parsed.data += line.substr(6);
  }
  return parsed;
}

// Opens GET /events on a raw connection and reads its head; whether the stream began.
bool Subscribe(RawHttpClient& stream) {
  if (!stream.Connected() || !stream.Send("GET /events HTTP/1.1\r\nHost: pitch\r\n\r\n")) return false;
  const std::optional<HttpResponse> head = stream.ReadResponse(true);
  return head && head->statusLine == "HTTP/1.1 200 OK";
}

// The stream's messages up to the first named last, or as many as came within the bound.
std::vector<StreamMessage> ReadStreamUntil(RawHttpClient& stream, const std::string& last) {
  std::vector<StreamMessage> messages;
  for (int read = 0; read < kMostStreamMessages; ++read) {
    const std::optional<std::string> message = stream.ReadStreamMessage();
    if (!message) break;
    messages.push_back(Parsed(*message));
    if (messages.back().name == last) break;
  }
  return messages;
}

// The stream opened with the match and the list of no events yet; after that it carried each change
// once, with the event as /match.json served it, and no match message carried the events.
void ExpectStreamCarriedEachChangeOnce(const std::vector<StreamMessage>& messages,
                                       const std::vector<std::pair<std::string, json>>& changes) {
  ASSERT_GE(messages.size(), 2u);
  EXPECT_EQ(messages[0].name, "match");
  EXPECT_EQ(messages[1].name, "matchEvents");
  EXPECT_EQ(messages[1].data, "[]");
  std::vector<std::pair<std::string, json>> carried;
  for (std::size_t at = 2; at < messages.size(); ++at) {
    if (messages[at].name == "match") continue;
    carried.emplace_back(messages[at].name, json::parse(messages[at].data, nullptr, false));
  }
  EXPECT_EQ(carried, changes);
  for (const StreamMessage& message : messages) {
    if (message.name != "match") continue;
    json match = json::parse(message.data, nullptr, false);
    ASSERT_TRUE(match.is_object()) << message.data;
    EXPECT_FALSE(match.contains("events")) << message.data;
    EXPECT_EQ(match["teams"]["away"]["name"], "<b>&\"");
  }
}

// The broker's retained teams and final events, as a subscriber that comes last gets them, and the
// one message on PREFIX/event that the early subscriber got for each event when it was recorded.
void ExpectBrokerCarried(std::uint16_t brokerPort, MqttSubscriber& early, const json& played,
                         const std::vector<std::pair<std::string, json>>& changes) {
  const auto parsesAs = [](const json& wanted) {
    return [wanted](const std::string& payload) { return json::parse(payload, nullptr, false) == wanted; };
  };
  // What came last on a topic once it is the wanted document or the wait is over; null without any.
  const auto newest = [&parsesAs](MqttSubscriber& subscriber, const std::string& topic, const json& wanted) {
    const std::optional<std::string> payload = subscriber.WaitFor(kPrefix + "/" + topic, parsesAs(wanted));
    return payload ? json::parse(*payload, nullptr, false) : json();
  };
  // The list comes after every earlier message of the program, so all the event messages are in.
  ASSERT_EQ(newest(early, "events", played.at("events")), played.at("events"));
  std::vector<std::pair<int, std::string>> announced;
  for (const std::string& payload : early.Received(kPrefix + "/event")) {
    const json event = json::parse(payload, nullptr, false);
    announced.emplace_back(event.value("id", 0), event.value("type", ""));
  }
  std::vector<std::pair<int, std::string>> recorded;
  for (const auto& [name, event] : changes) {
    if (name == "matchEvent") recorded.emplace_back(event.value("id", 0), event.value("type", ""));
  }
  EXPECT_EQ(announced, recorded);

  MqttSubscriber late(brokerPort, kPrefix + "/#");
  ASSERT_TRUE(late.Ready());
  json teams = newest(late, "teams", played.at("teams"));
  EXPECT_EQ(teams, played.at("teams"));
  EXPECT_EQ(teams["away"]["name"], "<b>&\"");
  EXPECT_EQ(newest(late, "events", played.at("events")), played.at("events"));
}

TEST_F(TeamsProcess, EachEventReachesEveryFeedOnceAndSurvivesAKill) {
  if (FindMosquitto().empty()) GTEST_SKIP() << "no mosquitto broker installed (Debian package mosquitto)";
  MosquittoBroker broker;
  ASSERT_NE(broker.Port(), 0) << "the broker did not start";
  // Subscribed before the program starts, so that no message of PREFIX/event, never retained, is missed.
  MqttSubscriber early(broker.Port(), kPrefix + "/#");
  ASSERT_TRUE(early.Ready());
  WriteText(m_teams, std::string(kTeamsFile));
  m_key = Start({"--mqtt", "mqtt://127.0.0.1:" + std::to_string(broker.Port()) + "/" + kPrefix});
  ASSERT_FALSE(m_key.empty()) << OwnLines(m_errors);

  const json opened = Match(m_port);
  ASSERT_TRUE(opened.is_object());
  EXPECT_EQ(opened["teams"]["home"]["name"], "Northfield Rovers");
  EXPECT_EQ(opened["teams"]["away"]["name"], "<b>&\"");
  EXPECT_EQ(opened["teams"]["home"].count("squad"), 0u) << "the squads stay in the program";
  // Kicked off, so that each event has a minute; which one depends on the clock.
  EXPECT_EQ(Control("period", R"({"set": 1})"), "HTTP/1.1 200 OK");
  RawHttpClient stream(m_port);
  ASSERT_TRUE(Subscribe(stream));

  const std::vector<Step> steps{
      {"event", R"({"type": "goal", "team": 1, "player": 9})", 1, 0, {{"goal", 1}}, "matchEvent", 1, 1,
       "GOAL {minute} 9 A. Striker"},
      {"score2", R"({"add": 1})", 1, 1, {{"goal", 1}, {"goal", 2}}, "matchEvent", 2, 2, "GOAL {minute}"},
      {"event", R"({"type": "yellow", "team": 2, "player": "B. Back"})", 1, 1,
       {{"goal", 1}, {"goal", 2}, {"yellow", 2}}, "matchEvent", 3, 2, "GOAL {minute}"},
      {"event", R"({"id": 2, "player": "C. Forward"})", 1, 1, {{"goal", 1}, {"goal", 2}, {"yellow", 2}},
       "matchEventEdited", 2, 2, "GOAL {minute} C. Forward"},
      {"event", R"({"type": "substitution", "team": 1, "playerOff": 7, "playerOn": 14})", 1, 1,
       {{"goal", 1}, {"goal", 2}, {"yellow", 2}, {"substitution", 1}}, "matchEvent", 4, 2,
       "GOAL {minute} C. Forward"},
      {"event", R"({"id": 1, "delete": true})", 0, 1, {{"goal", 2}, {"yellow", 2}, {"substitution", 1}},
       "matchEventDeleted", 1, 2, "GOAL {minute} C. Forward"}};
  // Each change with its event as /match.json serves it after the step (before it, for a deletion).
  std::vector<std::pair<std::string, json>> changes;
  json before = Match(m_port);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name + " " + step.body);
    EXPECT_EQ(Control(step.name, step.body), "HTTP/1.1 200 OK");
    const json match = Match(m_port);
    ASSERT_TRUE(match.is_object());
    EXPECT_EQ(match["score1"], step.score1);
    EXPECT_EQ(match["score2"], step.score2);
    EXPECT_EQ(TypesAndTeams(match), step.events) << match["events"].dump();
    ExpectVmixColumns(m_port, step, match);
    changes.emplace_back(step.change, EventWithId(step.change == "matchEventDeleted" ? before : match, step.id));
    before = match;
  }
  const json played = Match(m_port);
  // The players came from the squad by number; the goal of the +1 got its scorer by name.
  const json& events = played["events"];
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0]["player"]["name"], "C. Forward") << events.dump();
  EXPECT_EQ(events[1]["player"]["name"], "B. Back");
  EXPECT_EQ(events[2]["playerOff"]["name"], "W. Winger");
  EXPECT_EQ(events[2]["playerOn"]["name"], "S. Sub");

  ExpectStreamCarriedEachChangeOnce(ReadStreamUntil(stream, "matchEventDeleted"), changes);
  ExpectBrokerCarried(broker.Port(), early, played, changes);

  // The journal is written on a thread of its own: the kill comes once it holds the last change.
  const bool saved = Eventually([&] {
    const JournalLoad load = LoadJournal(m_journal);
    return load.match.events && load.match.events->events.size() == 3 && load.match.score1 == 0;
  });
  KillNow(m_child);
  ASSERT_TRUE(saved);

  ASSERT_FALSE(Start().empty()) << OwnLines(m_errors);
  const json again = Match(m_port);
  KillNow(m_child);
  ASSERT_TRUE(again.is_object());
  EXPECT_EQ(again["score1"], 0);
  EXPECT_EQ(again["score2"], 1);
  EXPECT_EQ(again["teams"], played["teams"]);
  EXPECT_EQ(again["events"], played["events"]);
  EXPECT_EQ(OwnLines(m_errors), "");
}

TEST_F(TeamsProcess, ABadTeamsFileStopsTheStartWithItsLineAndReason) {
  std::string text(kTeamsFile);
  text.replace(text.find("Northfield Rovers"), 17, std::string(41, 'x'));
  WriteText(m_teams, text);
  const pid_t child = Launch(g_program, {"--port", "0", "--teams", m_teams.string()}, m_errors.string());
  const std::optional<int> status = WaitForExit(child);
  if (!status) KillNow(child);
  ASSERT_TRUE(status && WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 2);
  EXPECT_EQ(OwnLines(m_errors),
            "velmarch: " + m_teams.string() + " line 3: \"name\" must be at most 40 characters long\n");
}

}  // namespace
}  // namespace velmarch::test
