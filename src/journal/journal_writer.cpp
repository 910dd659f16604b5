#include "journal_writer.h"

#include <chrono>
#include <utility>

#include "journal_format.h"

namespace velmarch {
namespace {

// How long a failed save waits before it is tried again when no newer match comes.
constexpr auto kRetryInterval = std::chrono::seconds(1);

// Tells each wait whether its publication is saved, outside every lock.
void Tell(const std::vector<std::pair<std::uint64_t, JournalWriter::Done>>& waits, bool saved) {
  for (const auto& [revision, done] : waits) done(saved);
}

}  // namespace

// The format is copied here, so the writer thread never reads the process-wide one.
JournalWriter::JournalWriter(std::unique_ptr<JournalStore> store, Report report, std::uint64_t savedRevision)
    : JournalWriter(
          [store = std::shared_ptr<JournalStore>(std::move(store)), format = ActiveFormat()](const MatchState& match) {
            return store->Save(JournalText(match, format));
          },
          std::move(report), savedRevision) {}

JournalWriter::JournalWriter(Save save, Report report, std::uint64_t savedRevision)
    : m_save(std::move(save)),
      m_report(std::move(report)),
      m_savedRevision(savedRevision),
      m_thread(&JournalWriter::Run, this) {}

JournalWriter::~JournalWriter() { Finish(); }

std::optional<std::pair<MatchState, Refusal>> JournalWriter::Finish() {
  {
    const std::lock_guard lock(m_mutex);
    m_stopping = true;
  }
  m_wake.notify_one();
  if (m_thread.joinable()) m_thread.join();
  Waits waits;
  std::optional<std::pair<MatchState, Refusal>> unsaved;
  {
    const std::lock_guard lock(m_mutex);
    waits.swap(m_waits);
    unsaved = m_unsaved;
  }
  // Whatever still waits was never saved: the last save failed.
  Tell(waits, false);
  return unsaved;
}

void JournalWriter::Hand(const MatchState& match, std::uint64_t revision) {
  {
    const std::lock_guard lock(m_mutex);
    m_pending.emplace(match, revision);
  }
  m_wake.notify_one();
}

void JournalWriter::WhenSaved(std::uint64_t revision, Done done) {
  {
    const std::lock_guard lock(m_mutex);
    if (revision > m_savedRevision) {
      m_waits.emplace_back(revision, std::move(done));
      return;
    }
  }
  done(true);
}

JournalWriter::Waits JournalWriter::TakeWaitsUpTo(std::uint64_t revision) {
  Waits taken;
  Waits left;
  for (auto& wait : m_waits) (wait.first <= revision ? taken : left).push_back(std::move(wait));
  m_waits.swap(left);
  return taken;
}

// Takes the newest match and saves it outside the lock, then tells the waits it settles; after a
// failure waits a while and tries again, unless a newer match or the end comes first. At the end
// it saves once more, then stops.
void JournalWriter::Run() {
  std::unique_lock lock(m_mutex);
  for (;;) {
    m_wake.wait(lock, [this] { return m_pending || m_stopping; });
    if (!m_pending) return;
    const auto [match, revision] = *std::exchange(m_pending, std::nullopt);
    lock.unlock();
    const bool saved = SaveIfChanged(match);
    lock.lock();
    if (saved) {
      m_savedRevision = std::max(m_savedRevision, revision);
      m_unsaved.reset();
    }
    const Waits settled = TakeWaitsUpTo(revision);
    if (!settled.empty()) {
      lock.unlock();
      Tell(settled, saved);
      lock.lock();
    }
    if (saved || m_pending) continue;
    if (m_stopping) return;
    m_wake.wait_for(lock, kRetryInterval, [this] { return m_pending || m_stopping; });
    if (!m_pending) m_pending.emplace(match, revision);
  }
}

bool JournalWriter::SaveIfChanged(const MatchState& match) {
  if (m_saved == match) return true;
  const Result<void> saved = m_save(match);
  if (!saved) {
    if (!m_failing) m_report("the journal cannot be saved: " + saved.Why().sentence, false);
    m_failing = true;
    m_saved.reset();
    const std::lock_guard lock(m_mutex);
    m_unsaved.emplace(match, saved.Why());
    return false;
  }
  if (m_failing) m_report("the journal is saved again", true);
  m_failing = false;
  m_saved = match;
  return true;
}

}  // namespace velmarch
