// A process saving its journal as fast as it can, killed with SIGKILL at random moments, never
// leaves a journal that fails to load or that mixes two matches.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "match_journal.h"
#include "scratch_folder.h"

namespace velmarch::test {
namespace {

const char* g_writer = nullptr;

constexpr int kKills = 30;

// Starts the writing program on file; the child's id.
pid_t Launch(const std::filesystem::path& file) {
  const pid_t child = fork();
  if (child != 0) return child;
  execl(g_writer, g_writer, file.c_str(), static_cast<char*>(nullptr));
  _exit(127);
}

// Waits, within a generous bound, until the journal no longer holds the given bytes.
bool AwaitChange(const std::filesystem::path& file, const std::string& before) {
  for (int poll = 0; poll < 3000; ++poll) {
    if (Contents(file) != before) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

TEST(JournalKill, EveryKillLeavesOneWholeMatch) {
  ScratchFolder folder;
  const auto file = folder.Path() / "match.json";
  ASSERT_TRUE(SaveJournal(file, MatchState{}));
  std::mt19937 random(20260516);
  std::uniform_int_distribution<int> delayUs(0, 20000);

  for (int kill = 0; kill < kKills; ++kill) {
    const std::string before = Contents(file);
    const pid_t child = Launch(file);
    ASSERT_GT(child, 0);
    const bool writing = AwaitChange(file, before);
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(writing) << "the writer never saved";
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself";

    const JournalLoad load = LoadJournal(file);
    ASSERT_EQ(load.outcome, JournalLoad::Outcome::kRestored) << "after kill " << kill << ": " << load.message;
    EXPECT_EQ(load.match.score1, load.match.score2);
  }
}

}  // namespace
}  // namespace velmarch::test

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s PATH_TO_JOURNAL_WRITE_LOOP\n", argv[0]);
    return 2;
  }
  velmarch::test::g_writer = argv[1];
  return RUN_ALL_TESTS();
}
