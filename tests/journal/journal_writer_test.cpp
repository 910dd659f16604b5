// The writer thread: the UI thread only hands matches over, the newest waiting one is saved, the
// last one handed over is saved before the writer goes, a failing save is told once and retried,
// and a wait for a publication ends once it is saved, or once its save has failed.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "journal_writer.h"
#include "local_instant.h"
#include "match_journal.h"
#include "scratch_folder.h"

namespace velmarch::test {
namespace {

// The n-th match of a run of publications: a score that counts up.
MatchState Nth(int n) { return MatchState{1, OnMatchDay(15, 0, 0), n, 0, 0}; }

// A save that records what it was given, answers from a script of errors and can be held.
class ScriptedSave {
 public:
  explicit ScriptedSave(std::vector<std::string> errors = {}) : m_errors(std::move(errors)) {}

  // The save itself, on the writer thread.
  Result<void> operator()(const MatchState& match) {
    std::unique_lock lock(m_mutex);
    m_saves.push_back(match);
    const std::size_t number = m_saves.size();
    m_changed.notify_all();
    m_changed.wait(lock, [&] { return number <= m_allowed; });
    if (number <= m_errors.size() && !m_errors[number - 1].empty()) return Refusal{m_errors[number - 1]};
    return Passed();
  }

  // Lets only the first count saves finish; the next one waits inside until allowed.
  void AllowOnly(std::size_t count) {
    const std::lock_guard lock(m_mutex);
    m_allowed = count;
    m_changed.notify_all();
  }
  // Waits, with a generous bound, until count saves have begun; whether they have.
  bool AwaitSaves(std::size_t count) {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::seconds(30), [&] { return m_saves.size() >= count; });
  }
  std::vector<MatchState> Saves() {
    const std::lock_guard lock(m_mutex);
    return m_saves;
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<std::string> m_errors;
  std::vector<MatchState> m_saves;
  std::size_t m_allowed = SIZE_MAX;
};

// The writer's reports, collected from its thread.
struct Reports {
  std::mutex mutex;
  std::vector<std::pair<std::string, bool>> lines;
  JournalWriter::Report Sink() {
    return [this](const std::string& line, bool saving) {
      const std::lock_guard lock(mutex);
      lines.emplace_back(line, saving);
    };
  }
};

TEST(JournalWriter, TheLastMatchHandedOverIsInTheFileOnceTheWriterHasGone) {
  ScratchFolder folder;
  const auto file = folder.Path() / "match.json";
  Reports reports;
  {
    JournalWriter writer(JournalStore::Open(file).store, reports.Sink());
    for (int n = 0; n <= 200; ++n) writer.Hand(Nth(n));
  }
  EXPECT_EQ(LoadJournal(file).match, Nth(200));
  EXPECT_TRUE(reports.lines.empty());
}

TEST(JournalWriter, MatchesHandedOverDuringASaveCollapseIntoTheNewest) {
  ScriptedSave save;
  Reports reports;
  {
    JournalWriter writer([&save](const MatchState& m) { return save(m); }, reports.Sink());
    save.AllowOnly(0);
    writer.Hand(Nth(1));
    ASSERT_TRUE(save.AwaitSaves(1));
    for (int n = 2; n <= 5; ++n) writer.Hand(Nth(n));
    save.AllowOnly(SIZE_MAX);
  }
  EXPECT_EQ(save.Saves(), (std::vector<MatchState>{Nth(1), Nth(5)}));
}

TEST(JournalWriter, AMatchTheFileAlreadyHoldsIsNotSavedAgain) {
  ScriptedSave save;
  Reports reports;
  {
    JournalWriter writer([&save](const MatchState& m) { return save(m); }, reports.Sink());
    writer.Hand(Nth(1));
    ASSERT_TRUE(save.AwaitSaves(1));
    writer.Hand(Nth(1));
  }
  EXPECT_EQ(save.Saves(), std::vector<MatchState>{Nth(1)});
}

TEST(JournalWriter, AFailureIsToldOnceAndTheRecoveryOnce) {
  ScriptedSave save({"disk full", "disk full"});
  Reports reports;
  {
    JournalWriter writer([&save](const MatchState& m) { return save(m); }, reports.Sink());
    // Each match is handed over while the save before it is still running, so no retry comes between.
    save.AllowOnly(0);
    writer.Hand(Nth(1));
    ASSERT_TRUE(save.AwaitSaves(1));
    writer.Hand(Nth(2));
    save.AllowOnly(1);
    ASSERT_TRUE(save.AwaitSaves(2));
    writer.Hand(Nth(3));
    save.AllowOnly(SIZE_MAX);
  }
  EXPECT_EQ(save.Saves(), (std::vector<MatchState>{Nth(1), Nth(2), Nth(3)}));
  EXPECT_EQ(reports.lines,
            (std::vector<std::pair<std::string, bool>>{{"the journal cannot be saved: disk full", false},
                                                       {"the journal is saved again", true}}));
}

TEST(JournalWriter, AFailedSaveIsRetriedWithoutANewerMatch) {
  ScriptedSave save({"disk full"});
  Reports reports;
  JournalWriter writer([&save](const MatchState& m) { return save(m); }, reports.Sink());
  writer.Hand(Nth(1));
  ASSERT_TRUE(save.AwaitSaves(2));
  EXPECT_EQ(save.Saves(), (std::vector<MatchState>{Nth(1), Nth(1)}));
}

// Whether done comes to hold within half a minute, asked every 5 ms.
bool Eventually(const std::function<bool()>& done) {
  for (int poll = 0; poll < 6000; ++poll) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}

// What the waits for publications were told, from the writer thread.
struct Told {
  std::mutex mutex;
  std::vector<std::pair<int, bool>> results;
  JournalWriter::Done For(int name) {
    return [this, name](bool saved) {
      const std::lock_guard lock(mutex);
      results.emplace_back(name, saved);
    };
  }
  std::vector<std::pair<int, bool>> Results() {
    const std::lock_guard lock(mutex);
    return results;
  }
};

// A 200 went out before the journal was saved: a wait now ends only once its publication is on disk.
TEST(JournalWriter, AWaitEndsOnlyOnceItsPublicationOrALaterOneIsSaved) {
  ScriptedSave save;
  Reports reports;
  Told told;
  {
    JournalWriter writer([&save](const MatchState& m) { return save(m); }, reports.Sink(), 4);
    writer.WhenSaved(3, told.For(3));  // already in the file
    EXPECT_EQ(told.Results(), (std::vector<std::pair<int, bool>>{{3, true}}));
    save.AllowOnly(0);
    writer.Hand(Nth(5), 5);
    writer.WhenSaved(5, told.For(5));
    writer.WhenSaved(6, told.For(6));
    ASSERT_TRUE(save.AwaitSaves(1));
    EXPECT_EQ(told.Results().size(), 1U);  // the save of 5 has begun, not ended
    writer.Hand(Nth(7), 7);
    save.AllowOnly(SIZE_MAX);
    ASSERT_TRUE(Eventually([&] { return told.Results().size() == 3; }));
    EXPECT_TRUE(writer.Saving());
    EXPECT_EQ(writer.Finish(), std::nullopt);
  }
  EXPECT_EQ(told.Results(), (std::vector<std::pair<int, bool>>{{3, true}, {5, true}, {6, true}}));
}

TEST(JournalWriter, AFailedSaveEndsItsWaitsUnsavedAndFinishNamesWhatIsNotKept) {
  ScriptedSave save({"disk full", "disk full", "disk full"});
  Reports reports;
  Told told;
  JournalWriter writer([&save](const MatchState& m) { return save(m); }, reports.Sink());
  save.AllowOnly(0);
  writer.Hand(Nth(1), 1);
  writer.WhenSaved(1, told.For(1));
  ASSERT_TRUE(save.AwaitSaves(1));
  save.AllowOnly(1);
  ASSERT_TRUE(Eventually([&] { return !told.Results().empty(); }));
  EXPECT_EQ(told.Results(), (std::vector<std::pair<int, bool>>{{1, false}}));
  EXPECT_FALSE(writer.Saving());
  writer.WhenSaved(2, told.For(2));  // never handed over: ends with the writer
  save.AllowOnly(SIZE_MAX);
  const auto unsaved = writer.Finish();
  ASSERT_TRUE(unsaved);
  EXPECT_EQ(unsaved->first, Nth(1));
  EXPECT_EQ(unsaved->second.sentence, "disk full");
  EXPECT_EQ(told.Results(), (std::vector<std::pair<int, bool>>{{1, false}, {2, false}}));
}

}  // namespace
}  // namespace velmarch::test
