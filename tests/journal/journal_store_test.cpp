// The journal's files while a program keeps them: each save keeps the one before as FILE.prev, a
// damaged newest save gives way to that one, a byte order mark is read past, a second program on
// the same journal is stopped, and the room of every save is taken at open. Used to be: one flipped
// byte set the whole match aside, Notepad's byte order mark did too, two programs wrote one file,
// and a full disk lost what had been acknowledged.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "durable_file.h"
#include "refusal_text.h"
#include "journal_format.h"
#include "journal_store.h"
#include "local_instant.h"
#include "scratch_folder.h"

namespace velmarch::test {
namespace {

namespace fs = std::filesystem;

const MatchState kFirstHalf{1, OnMatchDay(15, 0, 0), 1, 0, 0};
const MatchState kSecondHalf{2, OnMatchDay(15, 47, 10), 2, 1, 4};

class JournalFiles : public ::testing::Test {
 protected:
  ScratchFolder m_folder;
  fs::path m_file = m_folder.Path() / "match.json";
  fs::path m_previous = m_folder.Path() / "match.json.prev";
};

TEST_F(JournalFiles, EachSaveKeepsTheOneBeforeAsPrev) {
  {
    JournalStore::Opening opening = JournalStore::Open(m_file);
    ASSERT_TRUE(opening.store) << opening.load.message;
    EXPECT_EQ(opening.load.outcome, JournalLoad::Outcome::kMissing);
    ASSERT_EQ(SentenceOf(opening.store->Save(JournalText(kFirstHalf))), "");
    EXPECT_FALSE(fs::exists(m_previous));
    ASSERT_EQ(SentenceOf(opening.store->Save(JournalText(kSecondHalf))), "");
  }
  EXPECT_EQ(Contents(m_file), JournalText(kSecondHalf));
  EXPECT_EQ(Contents(m_previous), JournalText(kFirstHalf));
  EXPECT_EQ(LoadJournal(m_file).match, kSecondHalf);
}

// What start-up finds in FILE and FILE.prev, and what it makes of them.
struct Found {
  const char* what;
  std::optional<std::string> newest;    // FILE's bytes; nothing: no file
  std::optional<std::string> previous;  // FILE.prev's bytes
  JournalLoad::Outcome outcome;
  std::optional<MatchState> restored;
  bool restoredPrevious;
  const char* message;  // with F for FILE's path
  bool newestAside;
  bool previousAside;
};

void PrintTo(const Found& c, std::ostream* out) { *out << c.what; }

// One flipped byte: a digit of the score turned into a letter.
std::string Flipped(std::string text) {
  text[text.find("\"score1\": ") + 10] = 'x';
  return text;
}

class Restoring : public JournalFiles, public ::testing::WithParamInterface<Found> {};

TEST_P(Restoring, TheNewestGoodSaveComesBackAndOnlyBadFilesAreSetAside) {
  const Found& c = GetParam();
  if (c.newest) WriteText(m_file, *c.newest);
  if (c.previous) WriteText(m_previous, *c.previous);

  const JournalLoad load = LoadJournal(m_file);

  EXPECT_EQ(load.outcome, c.outcome);
  if (c.restored) {
    EXPECT_EQ(load.match, *c.restored);
  }
  EXPECT_EQ(load.restoredPrevious, c.restoredPrevious);
  std::string message = c.message;
  for (std::size_t at = message.find('F'); at != std::string::npos; at = message.find('F', at + m_file.string().size())) {
    message.replace(at, 1, m_file.string());
  }
  EXPECT_EQ(load.message, message);
  EXPECT_EQ(fs::exists(m_folder.Path() / "match.json.bad"), c.newestAside);
  EXPECT_EQ(fs::exists(m_folder.Path() / "match.json.prev.bad"), c.previousAside);
}

const std::string kNewest = JournalText(kSecondHalf);
const std::string kBefore = JournalText(kFirstHalf);

INSTANTIATE_TEST_SUITE_P(
    Cases, Restoring,
    ::testing::Values(
        Found{"both good", kNewest, kBefore, JournalLoad::Outcome::kRestored, kSecondHalf, false, "", false, false},
        Found{"newest with a byte order mark", "\xEF\xBB\xBF" + kNewest, std::nullopt, JournalLoad::Outcome::kRestored,
              kSecondHalf, false, "", false, false},
        Found{"newest damaged", Flipped(kNewest), kBefore, JournalLoad::Outcome::kRestored, kFirstHalf, true,
              "the journal F is unusable (field \"score1\" is not a whole number); kept it as F.bad and restored "
              "the save before it, F.prev",
              true, false},
        Found{"newest damaged, prev with a byte order mark", Flipped(kNewest), "\xEF\xBB\xBF" + kBefore,
              JournalLoad::Outcome::kRestored, kFirstHalf, true,
              "the journal F is unusable (field \"score1\" is not a whole number); kept it as F.bad and restored "
              "the save before it, F.prev",
              true, false},
        Found{"both damaged", Flipped(kNewest), Flipped(kBefore), JournalLoad::Outcome::kMovedAside, std::nullopt,
              false,
              "the journal F is unusable (field \"score1\" is not a whole number); kept it as F.bad; the save "
              "before it, F.prev, is unusable too (field \"score1\" is not a whole number); kept it as "
              "F.prev.bad and started a fresh match",
              true, true},
        Found{"newest damaged, no prev", Flipped(kNewest), std::nullopt, JournalLoad::Outcome::kMovedAside,
              std::nullopt, false,
              "the journal F is unusable (field \"score1\" is not a whole number); kept it as F.bad and started a "
              "fresh match",
              true, false},
        Found{"newest missing after a cut-off save", std::nullopt, kBefore, JournalLoad::Outcome::kRestored,
              kFirstHalf, false, "the journal F is missing; restored the save before it, F.prev", false, false},
        Found{"newest missing, prev damaged", std::nullopt, Flipped(kBefore), JournalLoad::Outcome::kMovedAside,
              std::nullopt, false,
              "the journal F.prev is unusable (field \"score1\" is not a whole number); kept it as F.prev.bad and "
              "started a fresh match",
              false, true},
        Found{"neither", std::nullopt, std::nullopt, JournalLoad::Outcome::kMissing, std::nullopt, false, "", false,
              false}));

TEST_F(JournalFiles, ASecondOpeningOfTheSameJournalIsRefusedUntilTheFirstCloses) {
  WriteText(m_file, kNewest);
  {
    JournalStore::Opening first = JournalStore::Open(m_file);
    ASSERT_TRUE(first.store) << first.load.message;
    const JournalStore::Opening second = JournalStore::Open(m_file);
    EXPECT_FALSE(second.store);
    EXPECT_EQ(second.load.outcome, JournalLoad::Outcome::kFailed);
    EXPECT_EQ(second.load.message, "the journal " + m_file.string() + " is in use by another Velmarch");
    // The second one read nothing and set nothing aside.
    EXPECT_EQ(Contents(m_file), kNewest);
  }
  EXPECT_TRUE(JournalStore::Open(m_file).store);
}

TEST_F(JournalFiles, OpeningChecksTheFolderFirst) {
  const fs::path file = m_folder.Path() / "no-such-folder" / "match.json";
  const JournalStore::Opening opening = JournalStore::Open(file);
  EXPECT_FALSE(opening.store);
  EXPECT_EQ(opening.load.message, SentenceOf(CheckJournalFolder(file)));
}

}  // namespace
}  // namespace velmarch::test
