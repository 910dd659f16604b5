/*
 * Subscribes to a broker through libmosquitto and records each payload by topic, so that a test
 * can wait for one. The library's network thread runs the two callbacks, which change the shared
 * state under m_mutex and then signal m_changed. The test's thread sleeps on that condition in the
 * waiting methods, which look at the same state under the same lock.
 */
#include "mqtt_subscriber.h"

#include <mosquitto.h>

#include <chrono>
#include <thread>

namespace velmarch::test {
namespace {

// A bound, not an expectation: sanitizer builds on a shared machine are slow.
constexpr auto kPatience = std::chrono::seconds(30);
constexpr int kConnectAttempts = 100;
constexpr auto kConnectPause = std::chrono::milliseconds(50);

}  // namespace

MqttSubscriber::MqttSubscriber(std::uint16_t port, const std::string& filter) {
  // Subscribers are made on the test's main thread, like the publishers, so the set-up never races.
  static std::once_flag once;
  std::call_once(once, [] { mosquitto_lib_init(); });
  // A null id with a clean session lets the library make up an id, so several subscribers can
  // share a broker. The last argument comes back to the callbacks as self.
  m_client = mosquitto_new(nullptr, true, this);
  if (m_client == nullptr) return;
  mosquitto_subscribe_callback_set(m_client, &MqttSubscriber::Subscribed);
  mosquitto_message_callback_set(m_client, &MqttSubscriber::Arrived);
  int result = MOSQ_ERR_NO_CONN;
  // Up to 100 attempts with 99 pauses of 50 ms, so about five seconds of pauses for a broker that
  // is still starting.
  for (int attempt = 0; attempt < kConnectAttempts && result != MOSQ_ERR_SUCCESS; ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(kConnectPause);
    result = mosquitto_connect(m_client, "127.0.0.1", port, 60);
  }
  if (result != MOSQ_ERR_SUCCESS) return;
  mosquitto_subscribe(m_client, nullptr, filter.c_str(), 1);
  mosquitto_loop_start(m_client);
}

MqttSubscriber::~MqttSubscriber() {
  if (m_client == nullptr) return;
  // The order matters: loop_stop without force joins the network thread, which ends only after a
  // disconnect. Once it is joined, no callback can use this object or the client.
  mosquitto_disconnect(m_client);
  mosquitto_loop_stop(m_client, false);
  mosquitto_destroy(m_client);
}

bool MqttSubscriber::Ready() {
  std::unique_lock lock(m_mutex);
  return m_changed.wait_for(lock, kPatience, [this] { return m_subscribed; });
}

std::optional<std::string> MqttSubscriber::WaitFor(const std::string& topic,
                                                   const std::function<bool(const std::string&)>& wanted) {
  std::unique_lock lock(m_mutex);
  // Must be called with m_mutex held; wait_for also holds it whenever it runs the predicate below.
  const auto newest = [this, &topic]() -> std::optional<std::string> {
    const auto found = m_received.find(topic);
    if (found == m_received.end() || found->second.empty()) return std::nullopt;
    return found->second.back();
  };
  // Only the newest payload is judged. If "a" and then "b" arrive before this thread wakes, a wait
  // for "a" sees "b" and goes on waiting.
  m_changed.wait_for(lock, kPatience, [&] {
    const std::optional<std::string> payload = newest();
    return payload && wanted(*payload);
  });
  return newest();
}

bool MqttSubscriber::WaitForPayload(const std::string& topic, const std::string& payload) {
  return WaitFor(topic, [&payload](const std::string& newest) { return newest == payload; }) == payload;
}

std::vector<std::string> MqttSubscriber::Received(const std::string& topic) {
  const std::lock_guard lock(m_mutex);
  // Indexing adds an empty list for a topic not seen yet, which is why WaitFor also checks for an
  // empty list.
  return m_received[topic];
}

void MqttSubscriber::Subscribed(mosquitto*, void* self, int, int, const int*) {
  auto* subscriber = static_cast<MqttSubscriber*>(self);
  {
    const std::lock_guard lock(subscriber->m_mutex);
    subscriber->m_subscribed = true;
  }
  subscriber->m_changed.notify_all();
}

void MqttSubscriber::Arrived(mosquitto*, void* self, const mosquitto_message* message) {
  auto* subscriber = static_cast<MqttSubscriber*>(self);
  {
    const std::lock_guard lock(subscriber->m_mutex);
    // Copied by length, because the library owns the message and frees it after the callback, and
    // a payload may contain zero bytes.
    subscriber->m_received[message->topic].emplace_back(static_cast<const char*>(message->payload),
                                                        static_cast<std::size_t>(message->payloadlen));
  }
  subscriber->m_changed.notify_all();
}

}  // namespace velmarch::test
