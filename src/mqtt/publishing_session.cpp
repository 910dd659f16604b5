#include "publishing_session.h"

#include <algorithm>

namespace velmarch {
namespace {

// More messages than this waiting for the broker's acknowledgement and the publisher holds back:
// a slow broker then gets only the newest match once it catches up, not every one in between.
constexpr int kMostUnacknowledged = 20;
// libmosquitto's keep-alive bookkeeping wants a call at least this often while there is a socket.
constexpr auto kServiceInterval = std::chrono::seconds(1);

}  // namespace

PublishingSession::PublishingSession(const MqttUrl& url, const PublisherTiming& timing, const ClockSource& clock,
                                     const PublisherReporter& report, MatchHandOver& handOver)
    : m_url(url),
      m_timing(timing),
      m_clock(clock),
      m_report(report),
      m_handOver(handOver),
      m_connection(*this, StatusMessage(url.prefix, false)),
      m_nextAttempt(Clock::now()) {}

void PublishingSession::Run() {
  bool stop = false;
  while (true) {
    TakeHandOver(stop);
    if (stop) break;
    ConnectWhenDue();
    PublishWhenDue();
    WaitForActivity(NextDeadline(), true);
  }
  SayGoodbye();
}

void PublishingSession::TakeHandOver(bool& stop) {
  const MatchHandOver::Taken taken = m_handOver.Take();
  if (taken.match) {
    m_match = *taken.match;
    m_changed = true;
  }
  stop = taken.stop;
}

void PublishingSession::ConnectWhenDue() {
  if (m_connection.Socket() >= 0 || Clock::now() < m_nextAttempt) return;
  const Result<void> started =
      m_connection.Connect(m_url.host, m_url.port, static_cast<int>(m_timing.keepalive.count()));
  if (started) return;
  ReportTrouble("cannot reach the MQTT broker at " + BrokerAddress(m_url) + " (" + started.Why().sentence +
                "); still trying");
  ScheduleRetry();
}

bool PublishingSession::CanPublish() const { return m_connected && m_unacknowledged < kMostUnacknowledged; }

void PublishingSession::PublishWhenDue() {
  if (!CanPublish()) return;
  const Clock::time_point now = Clock::now();
  if (!m_announce && !m_changed && now < m_nextRepublish) return;
  if (m_announce) Send(StatusMessage(m_url.prefix, true));
  // The clock is read here, on this thread, so a republished match carries a fresh "now".
  for (const MqttMessage& message : MatchMessages(m_url.prefix, SnapshotAt(m_match, m_clock.Read()))) Send(message);
  // After a connect the retained list is all a subscriber can have missed: events recorded while
  // the broker was out of reach are in it, and arrive too late to be shown as they happen.
  if (!m_announce) AnnounceNewEvents();
  m_published = m_match;
  m_announce = false;
  m_changed = false;
  m_nextRepublish = now + m_timing.republish;
}

void PublishingSession::AnnounceNewEvents() {
  // A list is never changed once published, so the same pointer means the same events.
  if (m_match.events == m_published.events) return;
  for (const MqttMessage& message : NewEventMessages(m_url.prefix, EventsOf(m_published), EventsOf(m_match))) {
    Send(message);
  }
}

void PublishingSession::Send(const MqttMessage& message) {
  if (m_connection.Publish(message)) ++m_unacknowledged;
}

void PublishingSession::WaitForActivity(Clock::time_point until, bool watchHandOver) {
  const int socket = m_connection.Socket();
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
  const WaitResult ready = m_handOver.Channel().Wait(watchHandOver, socket, m_connection.WantsWrite(), wait);
  if (ready.readable) m_connection.OnReadable();
  if (ready.writable && m_connection.Socket() == socket) m_connection.OnWritable();
  if (m_connection.Socket() >= 0) m_connection.Service();
}

PublishingSession::Clock::time_point PublishingSession::NextDeadline() const {
  if (m_connection.Socket() < 0) return m_nextAttempt;
  const Clock::time_point service = Clock::now() + kServiceInterval;
  // While held back the next acknowledgement, not the clock, is what lets publishing go on.
  return CanPublish() ? std::min(service, m_nextRepublish) : service;
}

void PublishingSession::SayGoodbye() {
  // A half-open connection is simply closed with the connection object: the broker, if it has
  // seen it at all, publishes the will.
  if (!m_connected) return;
  Send(StatusMessage(m_url.prefix, false));
  m_connection.Disconnect();
  const Clock::time_point until = Clock::now() + m_timing.goodbye;
  while (m_connection.Socket() >= 0 && Clock::now() < until) WaitForActivity(until, false);
}

void PublishingSession::ScheduleRetry() { m_nextAttempt = Clock::now() + RetryDelay(m_timing, m_failures++); }

void PublishingSession::ReportTrouble(const std::string& message) {
  // Once per outage: the retries that follow would only repeat it.
  if (m_troubleReported) return;
  m_troubleReported = true;
  if (m_report) m_report({message, false});
}

void PublishingSession::OnConnected(const Result<void>& answer) {
  if (!answer) {
    ReportTrouble("the MQTT broker at " + BrokerAddress(m_url) + " refused the connection (" + answer.Why().sentence +
                  "); still trying");
    return;  // libmosquitto closes the socket next, and OnDisconnected schedules the retry
  }
  m_connected = true;
  m_announce = true;
  m_failures = 0;
  if (m_troubleReported && m_report) m_report({"connected to the MQTT broker at " + BrokerAddress(m_url), true});
  m_troubleReported = false;
}

void PublishingSession::OnDisconnected(bool expected, const std::string& reason) {
  const bool wasConnected = m_connected;
  m_connected = false;
  if (expected) return;
  ReportTrouble(wasConnected ? "lost the connection to the MQTT broker at " + BrokerAddress(m_url) + " (" + reason +
                                   "); reconnecting"
                             : "cannot reach the MQTT broker at " + BrokerAddress(m_url) + " (" + reason +
                                   "); still trying");
  ScheduleRetry();
}

void PublishingSession::OnAcknowledged() {
  if (m_unacknowledged > 0) --m_unacknowledged;
}

}  // namespace velmarch
