#include "journal_writer.h"

#include <chrono>
#include <utility>

#include "match_journal.h"

namespace velmarch {
namespace {

// How long a failed save waits before it is tried again when no newer match comes.
constexpr auto kRetryInterval = std::chrono::seconds(1);

}  // namespace

// The format is copied here, so the writer thread never reads the process-wide one.
JournalWriter::JournalWriter(const std::filesystem::path& file, Report report)
    : JournalWriter(
          [file, format = ActiveFormat()](const MatchState& match) { return SaveJournal(file, match, format); },
          std::move(report)) {}

JournalWriter::JournalWriter(Save save, Report report)
    : m_save(std::move(save)), m_report(std::move(report)), m_thread(&JournalWriter::Run, this) {}

JournalWriter::~JournalWriter() {
  {
    const std::lock_guard lock(m_mutex);
    m_stopping = true;
  }
  m_wake.notify_one();
  m_thread.join();
}

void JournalWriter::Hand(const MatchState& match) {
  {
    const std::lock_guard lock(m_mutex);
    m_pending = match;
  }
  m_wake.notify_one();
}

// Takes the newest match and saves it outside the lock; after a failure waits a while and tries
// again, unless a newer match or the end comes first. At the end it saves once more, then stops.
void JournalWriter::Run() {
  std::unique_lock lock(m_mutex);
  for (;;) {
    m_wake.wait(lock, [this] { return m_pending || m_stopping; });
    if (!m_pending) return;
    const MatchState match = *std::exchange(m_pending, std::nullopt);
    lock.unlock();
    const bool saved = SaveIfChanged(match);
    lock.lock();
    if (saved || m_pending) continue;
    if (m_stopping) return;
    m_wake.wait_for(lock, kRetryInterval, [this] { return m_pending || m_stopping; });
    if (!m_pending) m_pending = match;
  }
}

bool JournalWriter::SaveIfChanged(const MatchState& match) {
  if (m_saved == match) return true;
  const std::string error = m_save(match);
  if (!error.empty()) {
    if (!m_failing) m_report("the journal cannot be saved: " + error, false);
    m_failing = true;
    m_saved.reset();
    return false;
  }
  if (m_failing) m_report("the journal is saved again", true);
  m_failing = false;
  m_saved = match;
  return true;
}

}  // namespace velmarch
