// The velmarch program with --journal and --control, run as a process: a 200 means the change is
// on disk (killed with SIGKILL right after the reply, the next start has it), a second program on
// the same journal stops at start, and a journal that cannot be saved refuses remote commands with
// 503 and ends the program with status 1 and a line naming what it does not hold. Used to be: 10 of
// 10 events answered 200 were lost by a kill right after the reply; a second copy wrote into the
// first one's journal; a full disk ended with status 0 and no word.
#include <gtest/gtest.h>

#include <csignal>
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

constexpr int kRounds = 5;

class SavedJournal : public ::testing::Test {
 protected:
  // Starts the program on a free port with the journal and the control key; false when it does not serve.
  bool Start() {
    m_port = FreeLoopbackPort();
    m_child = Launch(g_program,
                     {"--port", std::to_string(m_port), "--journal", m_journal.string(), "--control", m_keyFile.string()},
                     m_errors.string());
    if (!PollBody(m_child, m_port, "/state")) return false;
    m_key = Contents(m_keyFile).substr(0, 40);
    return true;
  }
  // The number of events /match.json serves.
  std::size_t ServedEvents() {
    const std::optional<std::string> match = GetBody(m_port, "/match.json");
    if (!match) return SIZE_MAX;
    std::size_t count = 0;
    for (std::size_t at = match->find("\"type\":"); at != std::string::npos; at = match->find("\"type\":", at + 1)) {
      ++count;
    }
    return count;
  }
  // The program's exit status once it has been asked to end as the operator would end it.
  std::optional<int> EndAndWait() {
    ::kill(m_child, SIGTERM);
    const std::optional<int> status = WaitForExit(m_child);
    if (!status) KillNow(m_child);
    return status;
  }

  ScratchFolder m_folder;
  fs::path m_journal = m_folder.Path() / "match.json";
  fs::path m_keyFile = m_folder.Path() / "control.key";
  fs::path m_errors = m_folder.Path() / "stderr.txt";
  std::uint16_t m_port = 0;
  pid_t m_child = -1;
  std::string m_key;
};

TEST_F(SavedJournal, AnEventAnswered200SurvivesASigkillRightAfterTheReply) {
  for (int round = 0; round < kRounds; ++round) {
    ASSERT_TRUE(Start()) << OwnLines(m_errors.string());
    EXPECT_EQ(ServedEvents(), static_cast<std::size_t>(round)) << "the start of round " << round;
    const std::optional<HttpResponse> reply = PostControl(m_port, m_key, "event", R"({"type": "yellow", "team": 1})");
    KillNow(m_child);
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->statusLine, "HTTP/1.1 200 OK") << reply->body;
    const JournalLoad load = LoadJournal(m_journal);
    ASSERT_TRUE(load.match.events) << "round " << round;
    EXPECT_EQ(load.match.events->events.size(), static_cast<std::size_t>(round + 1)) << "round " << round;
  }
}

TEST_F(SavedJournal, ASecondProgramOnTheSameJournalStopsWithStatusTwo) {
  ASSERT_TRUE(Start());
  ASSERT_EQ(PostControl(m_port, m_key, "score1", R"({"add": 1})")->statusLine, "HTTP/1.1 200 OK");
  const fs::path secondErrors = m_folder.Path() / "second.txt";
  const pid_t second = Launch(g_program, {"--port", std::to_string(FreeLoopbackPort()), "--journal", m_journal.string()},
                              secondErrors.string());
  const std::optional<int> status = WaitForExit(second);
  if (!status) KillNow(second);
  const std::string kept = Contents(m_journal);
  KillNow(m_child);
  ASSERT_TRUE(status && WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 2);
  EXPECT_EQ(OwnLines(secondErrors.string()),
            "velmarch: the journal " + m_journal.string() + " is in use by another Velmarch\n");
  EXPECT_EQ(LoadJournal(m_journal).match.score1, 1);
}

TEST_F(SavedJournal, AJournalThatCannotBeSavedRefusesCommandsAndEndsWithStatusOne) {
  ASSERT_TRUE(Start());
  ASSERT_EQ(PostControl(m_port, m_key, "score1", R"({"add": 1})")->statusLine, "HTTP/1.1 200 OK");
  // A folder where the next save is written: no room taken beforehand helps against that.
  const fs::path temporary = m_folder.Path() / "match.json.tmp";
  fs::remove(temporary);
  fs::create_directory(temporary);

  const std::optional<HttpResponse> failed = PostControl(m_port, m_key, "score1", R"({"add": 1})");
  const std::optional<HttpResponse> refused = PostControl(m_port, m_key, "score2", R"({"add": 1})");
  const std::optional<std::string> match = GetBody(m_port, "/match.json");
  const std::optional<int> status = EndAndWait();

  ASSERT_TRUE(failed && refused && match);
  EXPECT_EQ(failed->statusLine, "HTTP/1.1 503 Service Unavailable");
  EXPECT_NE(failed->body.find("The journal cannot be saved; the change shows on the desk but is not kept."),
            std::string::npos)
      << failed->body;
  EXPECT_EQ(refused->statusLine, "HTTP/1.1 503 Service Unavailable");
  EXPECT_NE(refused->body.find("The journal cannot be saved; nothing was changed."), std::string::npos)
      << refused->body;
  EXPECT_NE(match->find("\"score2\":0"), std::string::npos) << *match;
  ASSERT_TRUE(status && WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 1);
  const std::string lines = OwnLines(m_errors.string());
  const std::string last = "velmarch: the journal " + m_journal.string() +
                           " does not hold the match as it ended (score 2-0, No time, 2 events): cannot ";
  EXPECT_NE(lines.find(last), std::string::npos) << lines;
  EXPECT_EQ(lines.back(), '\n');
  EXPECT_EQ(lines.find('\n', lines.find(last)), lines.size() - 1) << lines;
  EXPECT_EQ(LoadJournal(m_journal).match.score1, 1);
}

}  // namespace
}  // namespace velmarch::test
