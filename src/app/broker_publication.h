// Publishes the operator's match to an MQTT broker for as long as the program runs, when asked to.
#pragma once

#include <memory>
#include <string>

#include "operator_console.h"

namespace velmarch {

class MqttMatchPublisher;

class BrokerPublication {
 public:
  // urlText is the checked --mqtt URL; empty for no publishing at all.
  explicit BrokerPublication(const std::string& urlText);
  // Publishes "offline" and disconnects: a clean exit. Make it before the dialog, so that it
  // outlives the console's listener that feeds it.
  ~BrokerPublication();
  BrokerPublication(const BrokerPublication&) = delete;
  BrokerPublication& operator=(const BrokerPublication&) = delete;

  // Listens to the console's publications and starts with its current match; call before the
  // console's OnInitDialog. Broker trouble is reported on standard error.
  void Follow(OperatorConsole& console);

 private:
  std::unique_ptr<MqttMatchPublisher> m_publisher;
};

}  // namespace velmarch
