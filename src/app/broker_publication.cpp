#include "broker_publication.h"

#include <cstdio>

#include "mqtt_match_publisher.h"
#include "mqtt_url.h"

namespace velmarch {

BrokerPublication::BrokerPublication(const std::string& urlText) {
  if (urlText.empty()) return;
  const MqttUrlResult parsed = ParseMqttUrl(urlText);
  if (!parsed.url) return;  // the command line has refused it already
  // One write per line, from the publishing thread: the program keeps running whatever it says.
  m_publisher = std::make_unique<MqttMatchPublisher>(
      *parsed.url, [](const std::string& message) { std::fprintf(stderr, "velmarch: %s\n", message.c_str()); });
}

BrokerPublication::~BrokerPublication() = default;

void BrokerPublication::Follow(OperatorConsole& console) {
  if (!m_publisher) return;
  MqttMatchPublisher& publisher = *m_publisher;
  console.AddPublicationListener([&publisher](const MatchState& match) { publisher.Publish(match); });
  publisher.Start(console.PublishedMatch());
}

}  // namespace velmarch
