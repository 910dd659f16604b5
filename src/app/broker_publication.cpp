/*
 * Turns the broker URL into a running publisher and forwards each match the console publishes to
 * it. An empty URL succeeds without making one; a refused URL or a failed start is reported and
 * returns false.
 */
#include "broker_publication.h"

#include <exception>
#include <utility>

#include "mqtt_match_publisher.h"
#include "mqtt_url.h"

namespace velmarch {

BrokerPublication::BrokerPublication(const std::string& urlText, Report report, Watch watch)
    : m_urlText(urlText), m_report(std::move(report)), m_watch(std::move(watch)) {}

// Defined here, where MqttMatchPublisher is complete, as destroying the unique_ptr requires.
BrokerPublication::~BrokerPublication() = default;

bool BrokerPublication::Follow(OperatorConsole& console) {
  if (m_urlText.empty()) return true;
  const Result<MqttUrl> parsed = ParseMqttUrl(m_urlText);
  if (!parsed) {
    m_report(parsed.Why().sentence);
    return false;
  }
  try {
    m_publisher = std::make_unique<MqttMatchPublisher>(
        *parsed, [this](const PublisherNews& news) { m_watch(news.line, news.connected); });
    m_publisher->Start(console.PublishedMatch());
  } catch (const std::exception& failure) {
    m_publisher.reset();
    m_report("cannot publish to the MQTT broker at " + BrokerAddress(*parsed) + " (" + failure.what() + ")");
    return false;
  }
  // Reached only after a successful start, so no listener refers to a discarded publisher.
  MqttMatchPublisher& publisher = *m_publisher;
  console.AddPublicationListener([&publisher](const MatchState& match) { publisher.Publish(match); });
  return true;
}

}  // namespace velmarch
