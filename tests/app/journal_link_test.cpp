// --journal at start-up over the operator logic, without a toolkit: a saved match is what the
// console opens with and serves, each publication reaches the file under the run's format, and a
// journal that cannot be kept, or was kept for another format, stops the start with its reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "console_harness.h"
#include "refusal_text.h"
#include "journal_format.h"
#include "journal_link.h"
#include "local_instant.h"
#include "match_journal.h"
#include "same_match.h"
#include "scoped_format.h"
#include "scratch_folder.h"

namespace velmarch::test {
namespace {

namespace fs = std::filesystem;

// Whether each team's goals number its score.
bool GoalsNumberTheScores(const MatchState& match) {
  return GoalCount(EventsOf(match), 1) == match.score1 && GoalCount(EventsOf(match), 2) == match.score2;
}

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
  ASSERT_TRUE(SaveJournal(m_file, saved));
  {
    ConsoleHarness h;
    const auto writer = ConnectJournal(m_file, h.console, Collect(), CollectNews());
    ASSERT_TRUE(writer);
    h.Open();
    EXPECT_EQ(ClockFields(h.console.PublishedMatch()), saved);
    EXPECT_EQ(h.view.FieldValue(kScore1Field), 1);
    h.view.Type(kScore2Field, 1);
    h.view.Type(kAdditionalField, 4);
    h.view.ClickUpdateAdditional();
  }
  const MatchState kept = LoadJournal(m_file).match;
  // The minutes announced in Time 1 are kept as Time 1's.
  EXPECT_EQ(ClockFields(kept), (MatchState{1, saved.start, 1, 1, 4, 0, 1}));
  EXPECT_TRUE(GoalsNumberTheScores(kept));
  EXPECT_TRUE(m_lines.empty());
}

// A shoot-out restored under the journal's own format is served as it was, and the format and the
// kicks are what the writer keeps.
TEST_F(JournalLink, AShootoutIsRestoredAndKeptUnderItsOwnFormat) {
  const ScopedFormat format("2x40+2x10+pen");
  MatchState saved{5, OnMatchDay(21, 40, 0), 1, 1, 0};
  saved.shootout = {true, {{1, KickResult::kScored}, {2, KickResult::kMissed}}};
  ASSERT_TRUE(SaveJournal(m_file, saved));
  {
    ConsoleHarness h;
    const auto writer = ConnectJournal(m_file, h.console, Collect(), CollectNews());
    ASSERT_TRUE(writer);
    h.Open();
    EXPECT_EQ(ClockFields(h.console.PublishedMatch()), saved);
    h.view.Type(kScore1Field, 2);
  }
  const JournalLoad load = LoadJournal(m_file);
  EXPECT_EQ(load.formatName, "2x40+2x10+pen");
  EXPECT_EQ(load.match.shootout, saved.shootout);
  EXPECT_EQ(load.match.score1, 2);
  EXPECT_TRUE(m_lines.empty());
}

// The teams, each event and the kick-offs come back as they were kept, and a change at the desk is
// kept with them: a +1 is one more goal.
TEST_F(JournalLink, TeamsAndEventsAreRestoredAndKeptWithEveryChange) {
  MatchTeams teams;
  teams.Team(1) = {"Northfield Rovers", "NFR", "#1f4ea8", "#ffffff", {{9, "A. Striker"}}};
  teams.Team(2) = {"<b>&\"", "", "", "", {}};
  MatchEvents events;
  RecordEvent(events, {0, EventType::kGoal, 1, "23'", {9, "A. Striker"}, {}, false, true});
  RecordEvent(events, {0, EventType::kYellow, 2, "30'", {4, ""}});
  RecordKickOff(events, 1, OnMatchDay(15, 2, 7, 300), 0);
  MatchState saved{1, OnMatchDay(15, 2, 7, 300), 1, 0, 0};
  saved.teams = std::make_shared<const MatchTeams>(teams);
  saved.events = std::make_shared<const MatchEvents>(events);
  ASSERT_TRUE(SaveJournal(m_file, saved));
  {
    ConsoleHarness h;
    const auto writer = ConnectJournal(m_file, h.console, Collect(), CollectNews());
    ASSERT_TRUE(writer);
    h.Open();
    EXPECT_TRUE(SameMatch(h.console.PublishedMatch(), saved)) << JournalText(h.console.PublishedMatch());
    h.view.Type(kScore2Field, 1);
  }
  const MatchState kept = LoadJournal(m_file).match;
  EXPECT_EQ(TeamsOf(kept), teams);
  ASSERT_EQ(EventsOf(kept).events.size(), 3u);
  EXPECT_EQ(EventsOf(kept).events[0], events.events[0]);
  EXPECT_EQ(EventsOf(kept).events[2].type, EventType::kGoal);
  EXPECT_EQ(EventsOf(kept).events[2].team, 2);
  EXPECT_EQ(EventsOf(kept).kickOffs, events.kickOffs);
  EXPECT_TRUE(m_lines.empty());
}

// A version 3 journal kept scores without goals: the match goes on with a goal for each, and is
// kept as a journal that reads back.
TEST_F(JournalLink, AVersion3JournalGoesOnWithAGoalForEachOfItsScores) {
  WriteText(m_file, "{\"version\": 3, \"format\": \"2x45\", \"period\": 0, \"start\": 0, "
                    "\"startLocal\": \"1601-01-01T00:00:00.000\", \"startUtcOffsetSeconds\": 0, \"score1\": 2, "
                    "\"score2\": 1, \"additionalMinutes\": 0, \"shootout\": null}");
  {
    ConsoleHarness h;
    const auto writer = ConnectJournal(m_file, h.console, Collect(), CollectNews());
    ASSERT_TRUE(writer);
    h.Open();
    EXPECT_TRUE(GoalsNumberTheScores(h.console.PublishedMatch()));
    h.view.Type(kAdditionalField, 3);
    h.view.ClickUpdateAdditional();
  }
  const JournalLoad load = LoadJournal(m_file);
  ASSERT_EQ(load.outcome, JournalLoad::Outcome::kRestored) << load.message;
  EXPECT_EQ(load.match.additionalMinutes, 3);
  EXPECT_TRUE(GoalsNumberTheScores(load.match));
}

struct Mismatch {
  const char* what;
  // The journal's text, and the format the run plays.
  std::string journal;
  const char* active;
  const char* kept;
};

void PrintTo(const Mismatch& c, std::ostream* out) { *out << c.what; }

class FormatMismatch : public JournalLink, public ::testing::WithParamInterface<Mismatch> {};

// The periods of one format mean others in another: the start is refused, naming both formats,
// and the journal stays as it is for the run it belongs to.
TEST_P(FormatMismatch, RefusesTheStartNamingBothAndLeavesTheJournal) {
  const Mismatch& c = GetParam();
  WriteText(m_file, c.journal);
  const ScopedFormat format(c.active);
  ConsoleHarness h;

  EXPECT_FALSE(ConnectJournal(m_file, h.console, Collect(), CollectNews()));

  EXPECT_EQ(m_lines, std::vector<std::string>{"the journal " + m_file.string() + " was kept for a " + c.kept +
                                              " match; this run plays " + c.active + " (start it with --format " +
                                              c.kept + ", or give another --journal)"});
  EXPECT_EQ(Contents(m_file), c.journal);
  h.Open();
  EXPECT_EQ(h.console.PublishedMatch(), MatchState{});
}

const MatchState kFirstHalf{1, OnMatchDay(15, 2, 7, 300), 1, 0, 2};

INSTANTIATE_TEST_SUITE_P(
    Rows, FormatMismatch,
    ::testing::Values(
        Mismatch{"standard journal, format given", JournalText(kFirstHalf, MatchFormat::Standard()), "2x40+2x10+pen",
                 "2x45"},
        Mismatch{"journal with a format, none given", JournalText(kFirstHalf, *MatchFormat::Parse("4x10")),
                 "2x45", "4x10"},
        Mismatch{"version 2 journal, format given",
                 "{\"version\": 2, \"period\": 0, \"start\": 0, \"startLocal\": \"1601-01-01T00:00:00.000\", "
                 "\"startUtcOffsetSeconds\": 0, \"score1\": 0, \"score2\": 0, \"additionalMinutes\": 0}",
                 "2x45+2x15+pen", "2x45"}));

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

TEST_F(JournalLink, ADamagedJournalGivesWayToTheSaveBeforeItAndSaysSo) {
  const MatchState before{2, OnMatchDay(15, 50, 0), 2, 1, 0};
  WriteText(m_file.string() + ".prev", JournalText(before));
  WriteText(m_file, "{\"version\": 4, \"period\": 2, \"sc");
  ConsoleHarness h;
  bool told = false;
  const auto link = ConnectJournal(m_file, h.console, Collect(), CollectNews(), {}, [&told] { told = true; });
  ASSERT_TRUE(link);
  h.Open();
  EXPECT_TRUE(told);
  EXPECT_EQ(ClockFields(h.console.PublishedMatch()), before);
  ASSERT_EQ(m_lines.size(), 1U);
  EXPECT_NE(m_lines[0].find("and restored the save before it, " + m_file.string() + ".prev"), std::string::npos)
      << m_lines[0];
  EXPECT_EQ(SentenceOf(link->Finish()), "");
}

TEST_F(JournalLink, AMissingFolderIsToldAndNothingIsConnected) {
  const fs::path file = m_folder.Path() / "missing" / "match.json";
  ConsoleHarness h;
  EXPECT_FALSE(ConnectJournal(file, h.console, Collect(), CollectNews()));
  EXPECT_EQ(m_lines, std::vector<std::string>{SentenceOf(CheckJournalFolder(file))});
}

}  // namespace
}  // namespace velmarch::test
