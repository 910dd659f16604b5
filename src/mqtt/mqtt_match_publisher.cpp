#include "mqtt_match_publisher.h"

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
  m_handOver.Offer(current);
  // Every libmosquitto call for this connection is made on this thread, the session's own.
  m_thread = std::thread([this] { PublishingSession(m_url, m_timing, m_clock, m_report, m_handOver).Run(); });
}

void MqttMatchPublisher::Publish(const MatchState& match) { m_handOver.Offer(match); }

void MqttMatchPublisher::Stop() {
  if (!m_thread.joinable()) return;
  m_handOver.RequestStop();
  m_thread.join();
}

}  // namespace velmarch
