// Publication -> subscriber latency through a local Mosquitto broker: the time from the UI thread's
// hand-over to the arrival of the new state report at a subscriber on the same machine.
// Usage: mqtt_latency [SAMPLES]   (default 2000); prints p50, p90, p99 and the largest in microseconds.
#include <mosquitto.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "match_state.h"
#include "mosquitto_broker.h"
#include "mqtt_match_publisher.h"

namespace {

using Clock = std::chrono::steady_clock;

const std::string kPrefix = "bench/pitch";

// Records when each state report arrives; the newest one is all the measurement needs.
class Arrivals {
 public:
  static void Arrived(mosquitto*, void* self, const mosquitto_message* message) {
    auto* arrivals = static_cast<Arrivals*>(self);
    // Taken before the lock, so time spent waiting for the mutex does not count as latency.
    const Clock::time_point now = Clock::now();
    {
      const std::lock_guard lock(arrivals->m_mutex);
      // An MQTT payload carries its length and no terminating zero, so the copy uses payloadlen.
      arrivals->m_payload.assign(static_cast<const char*>(message->payload), static_cast<std::size_t>(message->payloadlen));
      arrivals->m_at = now;
    }
    arrivals->m_changed.notify_all();
  }
  static void Subscribed(mosquitto*, void* self, int, int, const int*) {
    auto* arrivals = static_cast<Arrivals*>(self);
    {
      const std::lock_guard lock(arrivals->m_mutex);
      arrivals->m_subscribed = true;
    }
    arrivals->m_changed.notify_all();
  }
  bool WaitSubscribed() {
    std::unique_lock lock(m_mutex);
    // The flag stays set, so an acknowledgement that comes before this call still ends the wait at
    // once.
    return m_changed.wait_for(lock, std::chrono::seconds(10), [this] { return m_subscribed; });
  }
  // When payload arrived, or nothing if it did not within the bound.
  std::optional<Clock::time_point> WaitFor(const std::string& payload) {
    std::unique_lock lock(m_mutex);
    // Only the newest payload is kept, so a caller has to wait for one report before it publishes
    // the next. A report that arrived before this call is found by the first check of the
    // predicate.
    if (!m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_payload == payload; })) return std::nullopt;
    // The callback's own timestamp, so the time this thread takes to wake up is left out.
    return m_at;
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::string m_payload;
  Clock::time_point m_at;
  bool m_subscribed = false;
};

// Expects ascending, non-empty input. The index is rounded down: with 2000 samples, 0.99 * 1999 =
// 1979.01 picks element 1979.
double Percentile(std::vector<double> sorted, double fraction) {
  const auto index = static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1));
  return sorted[index];
}

}  // namespace

int main(int argc, char** argv) {
  const int samples = argc > 1 ? std::atoi(argv[1]) : 2000;
  if (samples < 1) return 2;
  velmarch::test::MosquittoBroker broker;
  if (broker.Port() == 0) {
    std::fprintf(stderr, "mqtt_latency: could not start mosquitto (Debian package mosquitto)\n");
    return 1;
  }
  // The time function returns a constant 0, the same time passed to StateText below, so the
  // expected texts can be compared exactly.
  velmarch::MqttMatchPublisher publisher({"127.0.0.1", broker.Port(), kPrefix}, {}, [] { return velmarch::LocalTicks{0}; });

  Arrivals arrivals;
  mosquitto* subscriber = mosquitto_new(nullptr, true, &arrivals);
  mosquitto_message_callback_set(subscriber, &Arrivals::Arrived);
  mosquitto_subscribe_callback_set(subscriber, &Arrivals::Subscribed);
  if (mosquitto_connect(subscriber, "127.0.0.1", broker.Port(), 60) != MOSQ_ERR_SUCCESS) return 1;
  mosquitto_subscribe(subscriber, nullptr, (kPrefix + "/state").c_str(), 1);
  // From here the callbacks run on the library's network thread, hence the mutex in Arrivals.
  mosquitto_loop_start(subscriber);
  if (!arrivals.WaitSubscribed()) return 1;

  publisher.Start({});
  // Waiting for the initial report keeps the publisher's connection setup out of the samples.
  if (!arrivals.WaitFor(velmarch::StateText({}, 0))) return 1;
  std::vector<double> micros;
  for (int i = 1; i <= samples; ++i) {
    // The scores spell out the sample number, so consecutive reports differ and an earlier one
    // cannot satisfy the wait: sample 1234 gives 234 and 1, and sample 1 already differs from the
    // initial zeros.
    const velmarch::MatchState match{0, 0, i % 1000, i / 1000, 0};
    const Clock::time_point sent = Clock::now();
    publisher.Publish(match);
    const std::optional<Clock::time_point> arrived = arrivals.WaitFor(velmarch::StateText(match, 0));
    if (!arrived) return 1;
    micros.push_back(std::chrono::duration<double, std::micro>(*arrived - sent).count());
  }
  publisher.Stop();
  mosquitto_disconnect(subscriber);
  // Without force this joins the network thread, which ends because of the disconnect above; only
  // then can the client be destroyed.
  mosquitto_loop_stop(subscriber, false);
  mosquitto_destroy(subscriber);

  std::sort(micros.begin(), micros.end());
  std::printf("publication -> subscriber over %d samples: p50 %.0f us, p90 %.0f us, p99 %.0f us, max %.0f us\n", samples,
              Percentile(micros, 0.50), Percentile(micros, 0.90), Percentile(micros, 0.99), micros.back());
  return 0;
}
