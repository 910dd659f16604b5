// Turns SIGINT and SIGTERM into a call on the Qt event loop, where the dialog can end cleanly.
#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace velmarch {

class TerminationSignals : public QObject {
 public:
  // Calls onSignal on the event loop's thread after each SIGINT or SIGTERM, until destroyed.
  explicit TerminationSignals(std::function<void()> onSignal);
  ~TerminationSignals() override;
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

 private:
  static void Notify(int signal);
  void Drain();

  std::function<void()> m_onSignal;
  QSocketNotifier* m_notifier = nullptr;
};

}  // namespace velmarch
