// Publishes the match to an MQTT broker from a thread of its own, so the operator never waits on it.
#pragma once

#include <thread>

#include "clock_source.h"
#include "match_hand_over.h"
#include "match_state.h"
#include "mqtt_url.h"
#include "publisher_timing.h"
#include "publishing_session.h"

namespace velmarch {

// QoS 1 messages under the URL's prefix. Retained: "match" (the /match.json document without its
// events), "state" (the state report), "shootout", "teams" and "events" (the whole list) after each
// publication, after each connect and once a minute besides; "status" is "online" while connected,
// and "offline" after Stop or, through the broker's last will, when the connection dies. Not
// retained: "event", each newly recorded event once, with the publication that brings it; the
// events recorded while the broker was out of reach come only in "events" after the reconnect, and
// edits and deletions only change "events".
class MqttMatchPublisher {
 public:
  // clock is read on the publishing thread at each publication; report hears of broker trouble there.
  MqttMatchPublisher(MqttUrl url, PublisherReporter report, ClockSource clock = {},
                     PublisherTiming timing = {});
  // Stops first, if Stop has not been called.
  ~MqttMatchPublisher();
  MqttMatchPublisher(const MqttMatchPublisher&) = delete;
  MqttMatchPublisher& operator=(const MqttMatchPublisher&) = delete;

  // Starts the publishing thread, once, with the current match and returns at once; connecting, and
  // retrying while the broker cannot be reached, happen there. Throws std::system_error when the
  // client or the thread cannot be made (as the constructor does when the hand-over cannot).
  void Start(const MatchState& current);
  // Hands a newly published match over; never waits on the network. Called on the UI thread.
  void Publish(const MatchState& match);
  // Publishes "offline", disconnects and joins the thread, waiting at most timing.goodbye for
  // the broker (longer only while a host name is being resolved).
  void Stop();

 private:
  const MqttUrl m_url;
  const PublisherReporter m_report;
  const ClockSource m_clock;
  const PublisherTiming m_timing;
  MatchHandOver m_handOver;
  std::thread m_thread;
};

}  // namespace velmarch
