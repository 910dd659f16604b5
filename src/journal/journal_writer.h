// Saves the journal on a thread of its own, so that the UI thread only hands the match over.
#pragma once

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "match_state.h"

namespace velmarch {

class JournalWriter {
 public:
  // Saves one match; why it failed, or empty.
  using Save = std::function<std::string(const MatchState&)>;
  // Told on the writer thread when saving starts failing (why, saving false) and when it works
  // again (saving true).
  using Report = std::function<void(const std::string& line, bool saving)>;

  // Saves into the journal at file, kept for the active format.
  JournalWriter(const std::filesystem::path& file, Report report);
  // Saves through save; for tests and benchmarks.
  JournalWriter(Save save, Report report);
  // Saves the match handed over last, if it is not saved yet, then ends the thread.
  ~JournalWriter();
  JournalWriter(const JournalWriter&) = delete;
  JournalWriter& operator=(const JournalWriter&) = delete;

  // Hands a match over and returns at once; only the newest match waiting is saved.
  void Hand(const MatchState& match);

 private:
  void Run();
  // Saves match unless it is what the file already holds; whether the file now holds it.
  bool SaveIfChanged(const MatchState& match);

  Save m_save;
  Report m_report;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::optional<MatchState> m_pending;  // guarded by m_mutex
  bool m_stopping = false;              // guarded by m_mutex
  // Writer thread only.
  std::optional<MatchState> m_saved;
  bool m_failing = false;
  std::thread m_thread;  // last: starts once everything it reads is made
};

}  // namespace velmarch
