// The publishing thread's work: keeps a broker connection and publishes the newest match to it.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "local_time.h"
#include "match_hand_over.h"
#include "mqtt_connection.h"
#include "mqtt_url.h"
#include "publisher_timing.h"

namespace velmarch {

// Says to the operator what went wrong with the broker, or that it is back; called on the
// publishing thread.
using PublisherReporter = std::function<void(const std::string&)>;

class PublishingSession : private IMqttConnectionEvents {
 public:
  PublishingSession(const MqttUrl& url, const PublisherTiming& timing, const NowSource& now,
                    const PublisherReporter& report, MatchHandOver& handOver);

  // Connects, reconnects and publishes until a stop is handed over, then says goodbye.
  void Run();

 private:
  using Clock = std::chrono::steady_clock;

  void TakeHandOver(bool& stop);
  void ConnectWhenDue();
  void PublishWhenDue();
  void Send(const MqttMessage& message);
  // Waits for the socket, a hand-over or the next deadline, then lets libmosquitto do its part.
  void WaitForActivity(Clock::time_point until, bool watchHandOver);
  Clock::time_point NextDeadline() const;
  void SayGoodbye();
  void ScheduleRetry();
  void ReportTrouble(const std::string& message);

  void OnConnected(const std::string& refusal) override;
  void OnDisconnected(bool expected, const std::string& reason) override;
  void OnAcknowledged() override;

  const MqttUrl& m_url;
  const PublisherTiming& m_timing;
  const NowSource& m_now;
  const PublisherReporter& m_report;
  MatchHandOver& m_handOver;
  MqttConnection m_connection;

  MatchState m_match;
  bool m_changed = false;
  bool m_connected = false;
  bool m_announce = false;
  bool m_troubleReported = false;
  int m_failures = 0;
  int m_unacknowledged = 0;
  Clock::time_point m_nextAttempt;
  Clock::time_point m_nextRepublish;
};

}  // namespace velmarch
