// --journal at start-up over the operator logic, without a toolkit: a saved match is what the
// console opens with and serves, each publication reaches the file, and a journal that cannot be
// kept stops the start with its reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "console_harness.h"
#include "journal_link.h"
#include "local_instant.h"
#include "match_journal.h"
#include "scratch_folder.h"

namespace velmarch::test {
namespace {

namespace fs = std::filesystem;

class JournalLink : public ::testing::Test {
 protected:
  ScratchFolder m_folder;
  fs::path m_file = m_folder.Path() / "match.json";
  std::vector<std::string> m_lines;
  std::function<void(const std::string&)> Collect() {
    return [this](const std::string& line) { m_lines.push_back(line); };
  }
  // The writer's news during the match, kept apart from what the start found.
  JournalWriter::Report CollectNews() {
    return [this](const std::string& line, bool) { m_lines.push_back("news: " + line); };
  }
};

TEST_F(JournalLink, TheSavedMatchIsOpenedAndEveryPublicationIsSaved) {
  const MatchState saved{1, OnMatchDay(15, 2, 7, 300), 1, 0, 2};
  ASSERT_EQ(SaveJournal(m_file, saved), "");
  {
    ConsoleHarness h;
    const auto writer = ConnectJournal(m_file, h.console, Collect(), CollectNews());
    ASSERT_TRUE(writer);
    h.Open();
    EXPECT_EQ(h.console.PublishedMatch(), saved);
    EXPECT_EQ(h.view.FieldValue(kScore1Field), 1);
    h.view.Type(kScore2Field, 1);
    h.view.Type(kAdditionalField, 4);
    h.view.ClickUpdateAdditional();
  }
  EXPECT_EQ(LoadJournal(m_file).match, (MatchState{1, saved.start, 1, 1, 4}));
  EXPECT_TRUE(m_lines.empty());
}

TEST_F(JournalLink, ABadJournalIsToldAndTheConsoleOpensEmpty) {
  WriteText(m_file, "");
  ConsoleHarness h;
  const auto writer = ConnectJournal(m_file, h.console, Collect(), CollectNews());
  ASSERT_TRUE(writer);
  h.Open();
  EXPECT_EQ(h.console.PublishedMatch(), MatchState{});
  EXPECT_EQ(m_lines, std::vector<std::string>{"the journal " + m_file.string() + " is unusable (the file is empty); "
                                              "kept it as " + m_file.string() + ".bad and started a fresh match"});
}

TEST_F(JournalLink, AMissingFolderIsToldAndNothingIsConnected) {
  const fs::path file = m_folder.Path() / "missing" / "match.json";
  ConsoleHarness h;
  EXPECT_FALSE(ConnectJournal(file, h.console, Collect(), CollectNews()));
  EXPECT_EQ(m_lines, std::vector<std::string>{CheckJournalFolder(file)});
}

}  // namespace
}  // namespace velmarch::test
