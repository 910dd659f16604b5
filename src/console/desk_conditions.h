// Conditions of the program's background work that the operator sees in the window title.
#pragma once

#include <atomic>

namespace velmarch {

// Set from any thread (the broker's publishing thread among them); the console reads it at each
// clock tick. Shared between the console and its reporters, so a reporter that outlives the
// dialog writes into something that is still there.
class DeskConditions {
 public:
  void SetBrokerOffline(bool offline) { m_brokerOffline = offline; }
  bool BrokerOffline() const { return m_brokerOffline; }
  void SetJournalFailing(bool failing) { m_journalFailing = failing; }
  bool JournalFailing() const { return m_journalFailing; }
  void SetJournalRestoredPrevious(bool restored) { m_journalRestoredPrevious = restored; }
  bool JournalRestoredPrevious() const { return m_journalRestoredPrevious; }

 private:
  std::atomic<bool> m_brokerOffline{false};
  std::atomic<bool> m_journalFailing{false};
  // The newest save was damaged and the one before it restored: the last changes may be missing.
  std::atomic<bool> m_journalRestoredPrevious{false};
};

}  // namespace velmarch
