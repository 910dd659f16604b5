// A build without MQTT: the command line refuses --mqtt, so there is never anything to publish.
#include "broker_publication.h"

namespace velmarch {

class MqttMatchPublisher {};

BrokerPublication::BrokerPublication(const std::string&) {}

BrokerPublication::~BrokerPublication() = default;

void BrokerPublication::Follow(OperatorConsole&) {}

}  // namespace velmarch
