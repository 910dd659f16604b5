// The velmarch program with --journal FILE, run as a process: killed mid-match and started again
// with the same journal it serves the same match, its clock going on from the same start instant,
// and under --format its shoot-out; a bad journal is kept aside with one line on standard error; a
// folder it cannot use, or a journal kept for another format, stops it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "program_under_test.h"
#include "local_time.h"
#include "loopback_http.h"
#include "match_journal.h"
#include "program_process.h"
#include "raw_http_client.h"
#include "scratch_folder.h"

namespace velmarch::test {
namespace {

namespace fs = std::filesystem;

// The text of a field of a compact JSON object, up to the next comma or brace.
std::string JsonField(const std::string& json, const std::string& name) {
  const std::size_t begin = json.find("\"" + name + "\":");
  if (begin == std::string::npos) return {};
  const std::size_t value = begin + name.size() + 3;
  return json.substr(value, json.find_first_of(",}", value) - value);
}

// One run of the program on a free port with the journal, until it is killed.
struct Served {
  std::optional<std::string> state;
  std::optional<std::string> match;
};

// The program's options for one run on port with the journal, then the others given.
std::vector<std::string> Options(std::uint16_t port, const fs::path& journal, std::vector<std::string> others = {}) {
  std::vector<std::string> options{"--port", std::to_string(port), "--journal", journal.string()};
  options.insert(options.end(), others.begin(), others.end());
  return options;
}

Served ServeAndKill(const fs::path& journal, const fs::path& errors, const std::vector<std::string>& others = {}) {
  const std::uint16_t port = FreeLoopbackPort();
  const pid_t child = Launch(g_program, Options(port, journal, others), errors);
  Served run;
  run.state = PollBody(child, port, "/state");
  run.match = GetBody(port, "/match.json");
  KillNow(child);
  return run;
}

// POST /control/NAME with a JSON body and the key; the reply's status line, empty without one.
std::string Control(std::uint16_t port, const std::string& key, const std::string& name, const std::string& body) {
  const std::optional<HttpResponse> reply = PostControl(port, key, name, body);
  return reply ? reply->statusLine : std::string();
}

class JournalProcess : public ::testing::Test {
 protected:
  ScratchFolder m_folder;
  fs::path m_journal = m_folder.Path() / "match.json";
  fs::path m_errors = m_folder.Path() / "stderr.txt";
};

TEST_F(JournalProcess, KilledMidMatchAndStartedAgainServesTheSameMatchFromTheSameStart) {
  // Second half, kicked off 50 minutes ago: in overtime, the clock well under way.
  const MatchState match{2, ReadLocalNow() - 50 * 60 * kTicksPerSecond, 2, 1, 4};
  ASSERT_TRUE(SaveJournal(m_journal, match));

  const Served first = ServeAndKill(m_journal, m_errors);
  const Served second = ServeAndKill(m_journal, m_errors);

  ASSERT_TRUE(first.state && first.match && second.state && second.match);
  for (const Served* run : {&first, &second}) {
    EXPECT_EQ(run->state->rfind("2 1 5400 ", 0), 0u) << *run->state;
    EXPECT_EQ(run->state->substr(run->state->rfind(' ')), " 4");
    EXPECT_EQ(JsonField(*run->match, "period"), "2");
    EXPECT_EQ(JsonField(*run->match, "score1"), "2");
    EXPECT_EQ(JsonField(*run->match, "score2"), "1");
    EXPECT_EQ(JsonField(*run->match, "additionalMinutes"), "4");
  }
  EXPECT_EQ(JsonField(*second.match, "start"), JsonField(*first.match, "start"));
  EXPECT_GE(std::stoll(JsonField(*second.match, "elapsedMs")), std::stoll(JsonField(*first.match, "elapsedMs")));
  EXPECT_GE(std::stoll(JsonField(*first.match, "elapsedMs")), 50 * 60 * 1000);
  EXPECT_EQ(LoadJournal(m_journal).match, match);
  EXPECT_EQ(OwnLines(m_errors), "");
}

// The shoot-out of a 2x40+2x10+pen match, driven over the control API, is in the journal the moment
// the program is killed; the next start under the same format serves it again, and a start under
// another format is refused, naming both, without touching the journal.
TEST_F(JournalProcess, AShootoutAndItsFormatSurviveAKillAndAnotherFormatIsRefused) {
  const std::string format = "2x40+2x10+pen";
  const fs::path keyFile = m_folder.Path() / "control.key";
  const std::uint16_t port = FreeLoopbackPort();
  const pid_t child =
      Launch(g_program, Options(port, m_journal, {"--format", format, "--control", keyFile.string()}), m_errors);
  const bool serving = PollBody(child, port, "/state").has_value();
  const std::string key = serving ? Contents(keyFile).substr(0, 40) : std::string();
  std::vector<std::string> replies;
  // The penalties period, then Pens 1-0, 1-0 and 2-0.
  for (const auto& [name, body] : {std::pair{"period", R"({"set": 5})"},
                                   std::pair{"shootout", R"({"team": 1, "kick": "scored"})"},
                                   std::pair{"shootout", R"({"team": 2, "kick": "missed"})"},
                                   std::pair{"shootout", R"({"team": 1, "kick": "scored"})"}}) {
    replies.push_back(Control(port, key, name, body));
  }
  // The journal is written on a thread of its own: the kill comes once it holds the last kick.
  const bool saved = Eventually([&] { return LoadJournal(m_journal).match.shootout.kicks.size() == 3; });
  const std::optional<std::string> first = GetBody(port, "/match.json");
  KillNow(child);

  ASSERT_TRUE(serving);
  EXPECT_EQ(replies, std::vector<std::string>(4, "HTTP/1.1 200 OK"));
  ASSERT_TRUE(saved);
  const std::string kept = Contents(m_journal);
  const Served second = ServeAndKill(m_journal, m_errors, {"--format", format});
  ASSERT_TRUE(first && second.match);
  for (const std::string* match : {&*first, &*second.match}) {
    EXPECT_EQ(JsonField(*match, "period"), "5");
    EXPECT_EQ(JsonField(*match, "clock"), "\"Pens 2-0\"");
    EXPECT_NE(match->find("\"format\":{\"name\":\"2x40+2x10+pen\","), std::string::npos) << *match;
    EXPECT_NE(match->find("\"shootout\":{\"kicks1\":[\"scored\",\"scored\"],\"kicks2\":[\"missed\"],"),
              std::string::npos)
        << *match;
  }
  EXPECT_EQ(LoadJournal(m_journal).formatName, format);

  const pid_t refused = Launch(g_program, Options(FreeLoopbackPort(), m_journal), m_errors);
  const std::optional<int> status = WaitForExit(refused);
  if (!status) KillNow(refused);
  ASSERT_TRUE(status && WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 2);
  EXPECT_EQ(OwnLines(m_errors), "velmarch: the journal " + m_journal.string() + " was kept for a " + format +
                                    " match; this run plays 2x45 (start it with --format " + format +
                                    ", or give another --journal)\n");
  EXPECT_EQ(Contents(m_journal), kept);
}

TEST_F(JournalProcess, WithoutAJournalYetStartsEmptyAndCreatesNothingBeforeAChange) {
  const Served run = ServeAndKill(m_journal, m_errors);
  EXPECT_EQ(run.state, "0 0 0 0 0");
  EXPECT_FALSE(fs::exists(m_journal));
}

TEST_F(JournalProcess, ABadJournalIsKeptAsideWithOneLineAndTheMatchStartsEmpty) {
  WriteText(m_journal, "2:1, second half\n");
  const Served run = ServeAndKill(m_journal, m_errors);
  EXPECT_EQ(run.state, "0 0 0 0 0");
  EXPECT_EQ(Contents(m_folder.Path() / "match.json.bad"), "2:1, second half\n");
  EXPECT_EQ(OwnLines(m_errors), "velmarch: the journal " + m_journal.string() +
                                    " is unusable (it is not a JSON object); kept it as " + m_journal.string() +
                                    ".bad and started a fresh match\n");
}

TEST_F(JournalProcess, AFolderThatDoesNotExistStopsTheStartWithStatusTwo) {
  const fs::path journal = m_folder.Path() / "missing" / "match.json";
  const pid_t child = Launch(g_program, Options(FreeLoopbackPort(), journal), m_errors.string());
  const std::optional<int> status = WaitForExit(child);
  if (!status) KillNow(child);
  ASSERT_TRUE(status && WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 2);
  EXPECT_EQ(OwnLines(m_errors), "velmarch: cannot keep the journal " + journal.string() + ": the folder " +
                                    journal.parent_path().string() + " does not exist\n");
}

}  // namespace
}  // namespace velmarch::test
