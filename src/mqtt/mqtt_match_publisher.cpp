#include "mqtt_match_publisher.h"

#include <memory>
#include <utility>

#include "mqtt_connection.h"

namespace velmarch {

MqttMatchPublisher::MqttMatchPublisher(MqttUrl url, PublisherReporter report, ClockSource clock,
                                       PublisherTiming timing)
    : m_url(std::move(url)), m_report(std::move(report)), m_clock(std::move(clock)), m_timing(timing) {
  InitialiseMqttLibrary();
}

MqttMatchPublisher::~MqttMatchPublisher() { Stop(); }

void MqttMatchPublisher::Start(const MatchState& current) {
  if (m_thread.joinable()) return;
  // Made here, so that a failure to make it reaches the caller; the publishing thread then takes it
  // over, makes every further libmosquitto call for the connection and destroys it.
  auto session = std::make_unique<PublishingSession>(m_url, m_timing, m_clock, m_report, m_handOver);
  m_handOver.Offer(current);
  m_thread = std::thread([session = std::move(session)] { session->Run(); });
}

void MqttMatchPublisher::Publish(const MatchState& match) { m_handOver.Offer(match); }

void MqttMatchPublisher::Stop() {
  if (!m_thread.joinable()) return;
  m_handOver.RequestStop();
  m_thread.join();
}

}  // namespace velmarch
