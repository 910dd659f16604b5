// The velmarch program with --teams FILE, --journal and --control, run as a process: the teams of
// the file are served, events recorded over the control API keep the goals numbering the score, and
// after kill -9 the same journal serves the same match with its teams and events; a bad teams file
// stops the start with its line and reason.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "loopback_http.h"
#include "match_journal.h"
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

// /match.json as JSON; null when it cannot be had.
json Match(std::uint16_t port) {
  const std::optional<std::string> body = GetBody(port, "/match.json");
  return body ? json::parse(*body, nullptr, false) : json();
}

class TeamsProcess : public ::testing::Test {
 protected:
  // Starts the program with the teams file, the journal and the control key on a fresh port, and
  // waits until it serves; the key, empty when it does not serve.
  std::string Start() {
    m_port = FreeLoopbackPort();
    m_child = Launch(g_program,
                     {"--port", std::to_string(m_port), "--teams", m_teams.string(), "--journal", m_journal.string(),
                      "--control", m_keyFile.string()},
                     m_errors.string());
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

// One command and what /match.json serves after it: the scores, and each event's type and team.
struct Step {
  std::string name;
  std::string body;
  int score1;
  int score2;
  std::vector<std::pair<std::string, int>> events;
};

// Each event of /match.json as its type and team.
std::vector<std::pair<std::string, int>> TypesAndTeams(const json& match) {
  std::vector<std::pair<std::string, int>> events;
  if (!match.contains("events") || !match["events"].is_array()) return events;
  for (const json& event : match["events"]) events.emplace_back(event.value("type", ""), event.value("team", 0));
  return events;
}

TEST_F(TeamsProcess, EventsOverTheControlApiNumberTheScoreAndSurviveAKill) {
  WriteText(m_teams, std::string(kTeamsFile));
  m_key = Start();
  ASSERT_FALSE(m_key.empty()) << OwnLines(m_errors);

  const json opened = Match(m_port);
  ASSERT_TRUE(opened.is_object());
  EXPECT_EQ(opened["teams"]["home"]["name"], "Northfield Rovers");
  EXPECT_EQ(opened["teams"]["away"]["name"], "<b>&\"");
  EXPECT_EQ(opened["teams"]["home"].count("squad"), 0u) << "the squads stay in the program";

  const std::vector<Step> steps{
      {"event", R"({"type": "goal", "team": 1, "player": 9})", 1, 0, {{"goal", 1}}},
      {"score2", R"({"add": 1})", 1, 1, {{"goal", 1}, {"goal", 2}}},
      {"event", R"({"type": "yellow", "team": 2, "player": "B. Back"})", 1, 1,
       {{"goal", 1}, {"goal", 2}, {"yellow", 2}}},
      {"event", R"({"type": "substitution", "team": 1, "playerOff": 7, "playerOn": 14})", 1, 1,
       {{"goal", 1}, {"goal", 2}, {"yellow", 2}, {"substitution", 1}}},
      {"event", R"({"id": 1, "delete": true})", 0, 1, {{"goal", 2}, {"yellow", 2}, {"substitution", 1}}}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name + " " + step.body);
    EXPECT_EQ(Control(step.name, step.body), "HTTP/1.1 200 OK");
    const json match = Match(m_port);
    ASSERT_TRUE(match.is_object());
    EXPECT_EQ(match["score1"], step.score1);
    EXPECT_EQ(match["score2"], step.score2);
    EXPECT_EQ(TypesAndTeams(match), step.events) << match["events"].dump();
  }
  const json played = Match(m_port);
  // The scorer and the players came from the squad by number; the goal of the +1 has none.
  const json& events = played["events"];
  ASSERT_EQ(events.size(), 3u);
  EXPECT_TRUE(events[0]["player"].is_null()) << events.dump();
  EXPECT_EQ(events[1]["player"]["name"], "B. Back");
  EXPECT_EQ(events[2]["playerOff"]["name"], "W. Winger");
  EXPECT_EQ(events[2]["playerOn"]["name"], "S. Sub");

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
