// The velmarch program with --journal FILE, run as a process: killed mid-match and started again
// with the same journal it serves the same match, its clock going on from the same start instant;
// a bad journal is kept aside with one line on standard error; a folder it cannot use stops it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>

#include "program_under_test.h"
#include "local_time.h"
#include "loopback_http.h"
#include "match_journal.h"
#include "program_process.h"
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

// The lines of the program's own on standard error, without what the toolkit says there.
std::string OwnLines(const fs::path& errors) {
  std::istringstream text(Contents(errors));
  std::string own;
  for (std::string line; std::getline(text, line);) {
    if (line.rfind("velmarch: ", 0) == 0) own += line + '\n';
  }
  return own;
}

// One run of the program on a free port with the journal, until it is killed.
struct Served {
  std::optional<std::string> state;
  std::optional<std::string> match;
};

Served ServeAndKill(const fs::path& journal, const fs::path& errors) {
  const std::uint16_t port = FreeLoopbackPort();
  const pid_t child = Launch(g_program, {"--port", std::to_string(port), "--journal", journal.string()}, errors);
  Served run;
  run.state = PollBody(child, port, "/state");
  run.match = GetBody(port, "/match.json");
  KillNow(child);
  return run;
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
  ASSERT_EQ(SaveJournal(m_journal, match), "");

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
  const pid_t child = Launch(g_program, {"--port", std::to_string(FreeLoopbackPort()), "--journal", journal.string()},
                             m_errors.string());
  const std::optional<int> status = WaitForExit(child);
  if (!status) KillNow(child);
  ASSERT_TRUE(status && WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 2);
  EXPECT_EQ(OwnLines(m_errors), "velmarch: cannot keep the journal " + journal.string() + ": the folder " +
                                    journal.parent_path().string() + " does not exist\n");
}

}  // namespace
}  // namespace velmarch::test
