// A build without MQTT: the command line refuses --mqtt, so there is never anything to publish.
#include "broker_publication.h"

#include <utility>

namespace velmarch {

class MqttMatchPublisher {};

BrokerPublication::BrokerPublication(const std::string& urlText, Report report)
    : m_urlText(urlText), m_report(std::move(report)) {}

BrokerPublication::~BrokerPublication() = default;

bool BrokerPublication::Follow(OperatorConsole&) { return true; }

}  // namespace velmarch
