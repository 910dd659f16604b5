// Publishes the operator's match to an MQTT broker for as long as the program runs, when asked to.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "operator_console.h"

namespace velmarch {

class MqttMatchPublisher;

class BrokerPublication {
 public:
  // Says why publishing cannot start; called on the thread that calls Follow.
  using Report = std::function<void(const std::string& line)>;
  // Says what went wrong with the broker while publishing, or that it is back (connected), from
  // the publishing thread.
  using Watch = std::function<void(const std::string& line, bool connected)>;

  // urlText is the checked --mqtt URL; empty for no publishing at all.
  BrokerPublication(const std::string& urlText, Report report, Watch watch);
  // Publishes "offline" and disconnects: a clean exit. Make it before the dialog, so that it
  // outlives the console's listener that feeds it.
  ~BrokerPublication();
  BrokerPublication(const BrokerPublication&) = delete;
  BrokerPublication& operator=(const BrokerPublication&) = delete;

  // Starts publishing with the console's current match and listens to its publications; call
  // before the console's OnInitDialog. False, after reporting why, when the publisher cannot be
  // made (no descriptor, thread or memory left): the program must not start.
  bool Follow(OperatorConsole& console);

 private:
  const std::string m_urlText;
  const Report m_report;
  const Watch m_watch;
  std::unique_ptr<MqttMatchPublisher> m_publisher;
};

}  // namespace velmarch
