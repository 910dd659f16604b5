// A build without MQTT: the command line refuses --mqtt, so there is never anything to publish.
#include "broker_publication.h"

#include <utility>

namespace velmarch {

class MqttMatchPublisher {};

BrokerPublication::BrokerPublication(const std::string& urlText, Report report, Watch watch)
    : m_urlText(urlText), m_report(std::move(report)), m_watch(std::move(watch)) {}

BrokerPublication::~BrokerPublication() = default;

bool BrokerPublication::Follow(OperatorConsole&) { return true; }

}  // namespace velmarch
