// The publishing thread's work: keeps a broker connection and publishes the newest match to it.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "clock_source.h"
#include "match_hand_over.h"
#include "mqtt_connection.h"
#include "mqtt_url.h"
#include "publisher_timing.h"

namespace velmarch {

// A change of the broker connection as the operator hears of it: what happened, and whether the
// publisher is connected now (false while it is still trying).
struct PublisherNews {
  std::string line;
  bool connected = false;
};

// Says to the operator what went wrong with the broker, or that it is back; called on the
// publishing thread.
using PublisherReporter = std::function<void(const PublisherNews&)>;

class PublishingSession : private IMqttConnectionEvents {
 public:
  PublishingSession(const MqttUrl& url, const PublisherTiming& timing, const ClockSource& clock,
                    const PublisherReporter& report, MatchHandOver& handOver);

  // Connects, reconnects and publishes until a stop is handed over, then says goodbye.
  void Run();

 private:
  using Clock = std::chrono::steady_clock;

  // Takes the newest match from the UI thread, and whether to stop.
  void TakeHandOver(bool& stop);
  // Starts a connection attempt when there is no socket and the retry wait is over.
  void ConnectWhenDue();
  // Connected, and not held back by a broker that has yet to acknowledge too many messages.
  bool CanPublish() const;
  // Publishes after a connect, a change or the republish interval, when it can.
  void PublishWhenDue();
  // Announces the events recorded since the last publication on PREFIX/event.
  void AnnounceNewEvents();
  // Publishes one message and counts it until the broker acknowledges it.
  void Send(const MqttMessage& message);
  // Waits for the socket, a hand-over or the next deadline, then lets libmosquitto do its part.
  void WaitForActivity(Clock::time_point until, bool watchHandOver);
  // When the loop must next look at the clock: a retry, a republication or libmosquitto's service.
  Clock::time_point NextDeadline() const;
  // "offline", then a clean disconnect, waiting at most the goodbye time for them to leave.
  void SayGoodbye();
  // Sets the next attempt after a failure, each wait longer than the last.
  void ScheduleRetry();
  // Tells the operator about the first failure of an outage.
  void ReportTrouble(const std::string& message);

  void OnConnected(const Result<void>& answer) override;
  void OnDisconnected(bool expected, const std::string& reason) override;
  void OnAcknowledged() override;

  const MqttUrl& m_url;
  const PublisherTiming& m_timing;
  const ClockSource& m_clock;
  const PublisherReporter& m_report;
  MatchHandOver& m_handOver;
  MqttConnection m_connection;

  MatchState m_match;
  // The match as last published; PREFIX/event has announced every event of its list.
  MatchState m_published;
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
