// A plain libmosquitto subscriber for tests: what arrived on each topic, waited for with a bound.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct mosquitto;
struct mosquitto_message;

namespace velmarch::test {

class MqttSubscriber {
 public:
  // Connects to 127.0.0.1:port and subscribes to filter; Ready() says whether that worked in time.
  MqttSubscriber(std::uint16_t port, const std::string& filter);
  ~MqttSubscriber();
  MqttSubscriber(const MqttSubscriber&) = delete;
  MqttSubscriber& operator=(const MqttSubscriber&) = delete;

  // Whether the broker has confirmed the subscription.
  bool Ready();
  // Waits, bounded, until the newest payload on topic satisfies wanted; that payload, or the
  // newest one seen (nothing if none) when the bound runs out first.
  std::optional<std::string> WaitFor(const std::string& topic, const std::function<bool(const std::string&)>& wanted);
  // Waits, bounded, for exactly this payload as the newest on topic; whether it came.
  bool WaitForPayload(const std::string& topic, const std::string& payload);
  // Every payload received on topic so far, oldest first.
  std::vector<std::string> Received(const std::string& topic);

 private:
  // libmosquitto callbacks on its network thread: the subscription confirmed, a message arrived.
  static void Subscribed(mosquitto* client, void* self, int, int, const int*);
  static void Arrived(mosquitto* client, void* self, const mosquitto_message* message);

  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::map<std::string, std::vector<std::string>> m_received;
  bool m_subscribed = false;
  mosquitto* m_client = nullptr;
};

}  // namespace velmarch::test
