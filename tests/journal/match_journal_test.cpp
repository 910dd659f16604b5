// The journal file at start-up and on save: a saved match comes back, a bad file is kept aside
// under a new name without ever replacing one, and a folder that cannot take the journal is named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "journal_format.h"
#include "refusal_text.h"
#include "local_instant.h"
#include "match_journal.h"
#include "same_match.h"
#include "scratch_folder.h"

namespace velmarch::test {
namespace {

namespace fs = std::filesystem;

// Saves and loads journals in a scratch folder, then checks the reported outcome, the exact
// message and the files left behind. The plain tests take a match through SaveJournal and back
// through LoadJournal. BadFiles runs one shared test over a table of unusable files, each with the
// reason its message must give. The last tests ask CheckJournalFolder about folders that can or
// cannot hold the journal. Tests that take permissions away skip themselves where the system does
// not enforce them.
const MatchState kSecondHalf{2, OnMatchDay(20, 47, 10), 2, 1, 4};

class MatchJournal : public ::testing::Test {
 protected:
  ScratchFolder m_folder;
  // Built from m_folder, so it has to stay declared after it: members are initialised in the order
  // of declaration.
  fs::path m_file = m_folder.Path() / "match.json";
};

TEST_F(MatchJournal, NoFileMeansAFreshStartAndCreatesNothing) {
  const JournalLoad load = LoadJournal(m_file);
  EXPECT_EQ(load.outcome, JournalLoad::Outcome::kMissing);
  EXPECT_TRUE(fs::is_empty(m_folder.Path()));
}

TEST_F(MatchJournal, ASavedMatchIsRestoredAndNoTemporaryFileStays) {
  // A different match goes in first, so the second save has to replace an existing file and not
  // merely create one.
  ASSERT_TRUE(SaveJournal(m_file, MatchState{1, OnMatchDay(15, 0, 0), 0, 0, 0}));
  ASSERT_TRUE(SaveJournal(m_file, kSecondHalf));
  const JournalLoad load = LoadJournal(m_file);
  EXPECT_EQ(load.outcome, JournalLoad::Outcome::kRestored);
  // Plain == is enough for a match without teams or events; one that has them needs SameMatch, as
  // their pointers differ after a load.
  EXPECT_EQ(load.match, kSecondHalf);
  // The default-made iterator is the end, so the distance counts the folder's entries: 1 is
  // match.json alone.
  EXPECT_EQ(std::distance(fs::directory_iterator(m_folder.Path()), fs::directory_iterator()), 1);
}

// A name of the most characters, each one taking four bytes.
std::string LongestName() {
  // size() counts bytes and each pass adds four, so the loop ends after exactly kLongestName
  // characters.
  std::string name;
  while (name.size() < 4 * MatchTeams::kLongestName) name += "\xf0\x9f\x8f\x86";
  return name;
}

// The largest match the program can keep: full squads and every event it records, each with the
// longest names and every mark.
MatchState LargestMatch() {
  MatchState match{2, OnMatchDay(20, 47, 10), kHighestScore, kHighestScore, kHighestAdditionalMinutes};
  MatchTeams teams;
  for (const int team : {1, 2}) {
    teams.Team(team) = {LongestName(), LongestName(), "#1f4ea8", "#ffffff", {}};
    // Numbers run from 1 to kLargestSquad, so no two players of a team share one.
    for (int number = 1; number <= static_cast<int>(MatchTeams::kLargestSquad); ++number) {
      teams.Team(team).squad.push_back({number, LongestName()});
    }
  }
  MatchEvents events;
  const EventPlayer player{MatchTeams::kHighestNumber, LongestName()};
  // The team is 1 + goal % 2: goal 0 goes to team 1, goal 1 to team 2, and so on, which gives each
  // team kHighestScore goals, in step with the scores set above.
  for (int goal = 0; goal < 2 * kHighestScore; ++goal) {
    RecordEvent(events, {0, EventType::kGoal, 1 + goal % 2, "999+999'", player, player, true, true, false});
  }
  // A substitution carries no marks: they are a goal's and a red card's.
  while (RecordEvent(events, {0, EventType::kSubstitution, 2, "999+999'", player, player, false, false, false})) {
  }
  // Set after the loops, so the events already recorded keep their own ids while the journal still
  // has to hold a nine-digit one.
  events.lastId = 999'999'999;
  RecordKickOff(events, 1, OnMatchDay(19, 45, 0), 0);
  // The same instant as the start of period 2 in the match itself.
  RecordKickOff(events, 2, OnMatchDay(20, 47, 10), 0);
  match.teams = std::make_shared<const MatchTeams>(teams);
  match.events = std::make_shared<const MatchEvents>(events);
  return match;
}

// Ties the reader's size limit to what the program can record. If names, squads or events are
// allowed to grow until such a journal passes 2097152 bytes, the load refuses it and this test
// fails with the reason.
TEST_F(MatchJournal, TheLargestMatchTheProgramKeepsIsRestored) {
  const MatchState match = LargestMatch();
  ASSERT_TRUE(SaveJournal(m_file, match));
  const JournalLoad load = LoadJournal(m_file);
  ASSERT_EQ(load.outcome, JournalLoad::Outcome::kRestored) << load.message;
  EXPECT_TRUE(SameMatch(load.match, match));
}

TEST_F(MatchJournal, ASaveReplacesALeftoverTemporaryFile) {
  WriteText(m_folder.Path() / "match.json.tmp", "{\"period\": 2, \"sco");  // as a killed write leaves it
  ASSERT_TRUE(SaveJournal(m_file, kSecondHalf));
  EXPECT_EQ(LoadJournal(m_file).match, kSecondHalf);
  EXPECT_FALSE(fs::exists(m_folder.Path() / "match.json.tmp"));
}

// The reason is the exact text expected between the brackets of the message. A plain function
// pointer is enough for make because the lambdas in the table capture nothing.
struct BadFile {
  const char* what;
  void (*make)(const fs::path& file);
  const char* reason;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in BadFile's namespace;
// without it a failing case is shown as raw bytes.
void PrintTo(const BadFile& c, std::ostream* out) { *out << c.what; }

// MatchJournal already derives from testing::Test, so only the parameter interface is added here.
class BadFiles : public MatchJournal, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadFiles, AreKeptAsBadWithOneLineSayingWhyAndWhere) {
  GetParam().make(m_file);
  // Windows has no read permission to take away (only a read-only attribute), and root reads anyway.
  if (fs::is_regular_file(m_file) && std::string_view(GetParam().reason).starts_with("it cannot be opened") &&
      std::ifstream(m_file).is_open()) {
    // Reached only by the case whose reason starts with "it cannot be opened", when a trial open
    // succeeds in spite of the removed permission.
    GTEST_SKIP() << "this user reads files without read permission (root), or the system has none (Windows)";
  }
  // Noted before the load, which moves whatever stands at this path.
  const bool wasFolder = fs::is_directory(m_file);
  std::string bytes;
  if (!wasFolder) {
    // Read permission is lent just long enough to copy the bytes, then the old permissions return;
    // otherwise LoadJournal would meet a readable file and the unreadable case would test nothing.
    const fs::perms made = fs::status(m_file).permissions();
    fs::permissions(m_file, fs::perms::owner_read, fs::perm_options::add);
    bytes = Contents(m_file);
    fs::permissions(m_file, made);
  }

  const JournalLoad load = LoadJournal(m_file);

  const fs::path kept = m_folder.Path() / "match.json.bad";
  EXPECT_EQ(load.outcome, JournalLoad::Outcome::kMovedAside);
  EXPECT_EQ(load.message, "the journal " + m_file.string() + " is unusable (" + GetParam().reason + "); kept it as " +
                              kept.string() + " and started a fresh match");
  EXPECT_FALSE(fs::exists(m_file));
  EXPECT_EQ(fs::is_directory(kept), wasFolder);
  if (wasFolder) return;
  // The kept file can still lack read permission, so it is added before the bytes are compared.
  fs::permissions(kept, fs::perms::owner_read, fs::perm_options::add);
  EXPECT_EQ(Contents(kept), bytes);
}

// A journal whose read permission is gone.
void Unreadable(const fs::path& file) {
  // The text has to be written first: once the permissions are gone the file can no longer be
  // opened for writing.
  WriteText(file, JournalText(kSecondHalf));
  fs::permissions(file, fs::perms::none);
}

// Several cases sit just past a limit: version 8 and period 8 where 7 is the highest, and 2 * 1024
// * 1024 + 1 = 2097153 bytes where 2097152 are allowed. Raising a limit means changing its case
// too. The truncated case relies on character 40 falling inside a field name, so another layout of
// JournalText can change its reason.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadFiles,
    ::testing::Values(
        BadFile{"empty", [](const fs::path& f) { WriteText(f, ""); }, "the file is empty"},
        BadFile{"truncated", [](const fs::path& f) { WriteText(f, JournalText(kSecondHalf).substr(0, 40)); },
                "a field name is malformed"},
        BadFile{"not JSON", [](const fs::path& f) { WriteText(f, "2:1 second half\n"); }, "it is not a JSON object"},
        BadFile{"wrong version",
                [](const fs::path& f) { WriteText(f, "{\"version\": 8}"); },
                "it is version 8, this program reads versions 1 to 7"},
        BadFile{"period 8",
                [](const fs::path& f) { WriteText(f, "{\"version\": 1, \"period\": 8}"); },
                "field \"period\" is 8, outside 0 to 7"},
        BadFile{"negative score",
                [](const fs::path& f) { WriteText(f, "{\"version\": 1, \"score2\": -2}"); },
                "field \"score2\" is -2, outside 0 to 999"},
        BadFile{"additional minutes out of range",
                [](const fs::path& f) { WriteText(f, "{\"additionalMinutes\": 120}"); },
                "field \"additionalMinutes\" is 120, outside 0 to 99"},
        BadFile{"larger than a journal can be",
                [](const fs::path& f) { WriteText(f, std::string(2 * 1024 * 1024 + 1, ' ')); },
                "it is larger than 2097152 bytes"},
        BadFile{"a folder", [](const fs::path& f) { fs::create_directory(f); }, "it is a folder, not a file"},
        BadFile{"unreadable", Unreadable, "it cannot be opened: Permission denied"}));

TEST_F(MatchJournal, AKeptBadFileIsNeverReplaced) {
  // With .bad and .bad.1 both taken, the next free name is .bad.2.
  WriteText(m_folder.Path() / "match.json.bad", "first");
  WriteText(m_folder.Path() / "match.json.bad.1", "second");
  WriteText(m_file, "third");

  const JournalLoad load = LoadJournal(m_file);

  EXPECT_EQ(load.outcome, JournalLoad::Outcome::kMovedAside);
  EXPECT_NE(load.message.find("kept it as " + (m_folder.Path() / "match.json.bad.2").string()), std::string::npos);
  EXPECT_EQ(Contents(m_folder.Path() / "match.json.bad"), "first");
  EXPECT_EQ(Contents(m_folder.Path() / "match.json.bad.1"), "second");
  EXPECT_EQ(Contents(m_folder.Path() / "match.json.bad.2"), "third");
  EXPECT_TRUE(SaveJournal(m_file, kSecondHalf));  // the fresh start can be journalled at once
}

TEST_F(MatchJournal, ABadFileThatCannotBeMovedAsideStopsTheStartAndStaysAsItIs) {
  WriteText(m_file, "not a journal");
  // Renaming a file needs write permission on its folder, not on the file, so the journal stays
  // readable but cannot be moved.
  fs::permissions(m_folder.Path(), fs::perms::owner_read | fs::perms::owner_exec);
  if (std::ofstream(m_folder.Path() / "probe").is_open()) {
    GTEST_SKIP() << "this user writes in read-only folders (root), or the system lets anyone (Windows)";
  }

  const JournalLoad load = LoadJournal(m_file);

  // Given back before the checks, so the folder's contents can be deleted again.
  fs::permissions(m_folder.Path(), fs::perms::owner_all);
  EXPECT_EQ(load.outcome, JournalLoad::Outcome::kFailed);
  EXPECT_EQ(load.message.find('\n'), std::string::npos);
  EXPECT_NE(load.message.find("move it away by hand"), std::string::npos);
  EXPECT_EQ(Contents(m_file), "not a journal");
}

TEST_F(MatchJournal, AWritableFolderPassesTheCheckAndKeepsNothingFromIt) {
  EXPECT_TRUE(CheckJournalFolder(m_file));
  // Whatever the check creates to try the folder must be gone when it returns.
  EXPECT_TRUE(fs::is_empty(m_folder.Path()));
}

TEST_F(MatchJournal, AMissingFolderIsNamed) {
  const fs::path file = m_folder.Path() / "no-such-folder" / "match.json";
  EXPECT_EQ(SentenceOf(CheckJournalFolder(file)), "cannot keep the journal " + file.string() + ": the folder " +
                                          file.parent_path().string() + " does not exist");
}

TEST_F(MatchJournal, NamesAreWrittenInUtf8WhateverTheSystemsEncoding) {
  // The folder is never created, so the sentence about a missing folder has to spell its name. The
  // u8 literal fixes the characters whatever encoding the compiler assumes.
  const fs::path file = m_folder.Path() / fs::path(u8"Coupe d’été") / "match.json";
  const std::string message = SentenceOf(CheckJournalFolder(file));
  // The apostrophe is E2 80 99 and each é is C3 A9. The t can follow \xA9 directly because it is
  // no hex digit and so ends the escape.
  EXPECT_NE(message.find("Coupe d\xE2\x80\x99\xC3\xA9t\xC3\xA9 does not exist"), std::string::npos) << message;
}

TEST_F(MatchJournal, AFileInPlaceOfTheFolderIsNamed) {
  WriteText(m_folder.Path() / "plain", "");
  const fs::path file = m_folder.Path() / "plain" / "match.json";
  EXPECT_EQ(SentenceOf(CheckJournalFolder(file)),
            "cannot keep the journal " + file.string() + ": " + file.parent_path().string() + " is not a folder");
}

TEST_F(MatchJournal, AReadOnlyFolderIsNamed) {
  fs::permissions(m_folder.Path(), fs::perms::owner_read | fs::perms::owner_exec);
  if (std::ofstream(m_folder.Path() / "probe").is_open()) {
    GTEST_SKIP() << "this user writes in read-only folders (root), or the system lets anyone (Windows)";
  }
  // The sentence is taken while the folder is still read-only and compared only after write
  // permission is back.
  const std::string error = SentenceOf(CheckJournalFolder(m_file));
  fs::permissions(m_folder.Path(), fs::perms::owner_all);
  EXPECT_EQ(error, "cannot keep the journal " + m_file.string() + ": cannot create files in the folder " +
                       m_folder.Path().string() + ": Permission denied");
}

}  // namespace
}  // namespace velmarch::test
