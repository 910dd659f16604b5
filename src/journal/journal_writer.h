// Saves the journal on a thread of its own, so that the UI thread only hands the match over, and
// tells whoever waits for a publication once it is on disk.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "journal_store.h"
#include "match_format.h"
#include "match_state.h"
#include "refusal.h"

namespace velmarch {

class JournalWriter {
 public:
  // Saves one match; or why it failed.
  using Save = std::function<Result<void>(const MatchState&)>;
  // Told on the writer thread when saving starts failing (why, saving false) and when it works
  // again (saving true).
  using Report = std::function<void(const std::string& line, bool saving)>;
  // Told, on the writer thread or on the caller's, whether a publication is on disk (true) or its
  // save failed (false).
  using Done = std::function<void(bool saved)>;

  // Saves into store's journal, kept for the active format. savedRevision is the publication the
  // journal already holds: waits for it and for earlier ones end at once.
  JournalWriter(std::unique_ptr<JournalStore> store, Report report, std::uint64_t savedRevision = 0);
  // Saves through save; for tests and benchmarks.
  JournalWriter(Save save, Report report, std::uint64_t savedRevision = 0);
  // Saves the match handed over last, if it is not saved yet, tells every wait, then ends the thread.
  ~JournalWriter();
  JournalWriter(const JournalWriter&) = delete;
  JournalWriter& operator=(const JournalWriter&) = delete;

  // Hands publication revision's match over and returns at once; only the newest match waiting is saved.
  void Hand(const MatchState& match, std::uint64_t revision = 0);
  // Calls done once publication revision, or a later one, is flushed to disk, or once its save has
  // failed; at once, on the caller's thread, when it already is.
  void WhenSaved(std::uint64_t revision, Done done);
  // False from a failed save until a save works again.
  bool Saving() const { return !m_failing; }
  // Saves what is not saved yet and ends the thread; the match that could not be saved with why, or
  // nothing when the journal holds the last match handed over.
  std::optional<std::pair<MatchState, Refusal>> Finish();

 private:
  using Waits = std::vector<std::pair<std::uint64_t, Done>>;
  void Run();
  // Saves match unless it is what the file already holds; whether the file now holds it.
  bool SaveIfChanged(const MatchState& match);
  // Under m_mutex: takes out the waits for revision and earlier ones.
  Waits TakeWaitsUpTo(std::uint64_t revision);

  Save m_save;
  Report m_report;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::optional<std::pair<MatchState, std::uint64_t>> m_pending;  // guarded by m_mutex
  bool m_stopping = false;                                        // guarded by m_mutex
  std::uint64_t m_savedRevision;                                  // guarded by m_mutex
  Waits m_waits;                                                  // guarded by m_mutex
  // The match of the last failed save and why, until a save works again; guarded by m_mutex.
  std::optional<std::pair<MatchState, Refusal>> m_unsaved;
  std::atomic<bool> m_failing{false};
  // Writer thread only.
  std::optional<MatchState> m_saved;
  std::thread m_thread;  // last: starts once everything it reads is made
};

}  // namespace velmarch
