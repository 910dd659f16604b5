// One client connection to an MQTT broker through libmosquitto, driven by the caller's own event loop.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "match_messages.h"
#include "refusal.h"

struct mosquitto;

namespace velmarch {

// libmosquitto's global set-up, which is not thread-safe: call it on the thread that makes the
// publishers, before the first one starts.
void InitialiseMqttLibrary();

// What the connection reports from inside OnReadable, OnWritable, Service and Disconnect, on the
// thread that called them.
class IMqttConnectionEvents {
 public:
  virtual ~IMqttConnectionEvents() = default;
  // The broker answered the connection request: it accepted it, or the reason it refused.
  virtual void OnConnected(const Result<void>& answer) = 0;
  // The socket is closed; expected after Disconnect, otherwise reason says why.
  virtual void OnDisconnected(bool expected, const std::string& reason) = 0;
  // The broker has acknowledged one published message.
  virtual void OnAcknowledged() = 0;
};

// Every call comes from one thread, the one that made the object; nothing here blocks on the network
// except resolving a host name.
class MqttConnection {
 public:
  // The will is published by the broker when the connection ends without a Disconnect. Throws
  // std::system_error when libmosquitto cannot make the client.
  MqttConnection(IMqttConnectionEvents& events, const MqttMessage& will);
  ~MqttConnection();
  MqttConnection(const MqttConnection&) = delete;
  MqttConnection& operator=(const MqttConnection&) = delete;

  // Starts a connection attempt and returns without waiting for it; or why it failed at once.
  Result<void> Connect(const std::string& host, std::uint16_t port, int keepaliveSeconds);
  // Queues a QoS 1 message, retained if it says so; false when libmosquitto refused it (it will never
  // be sent).
  bool Publish(const MqttMessage& message);
  // Sends what is queued and ends the session, so that the broker drops the will.
  void Disconnect();

  // The socket to watch, or -1 while there is none.
  int Socket() const;
  // Whether queued bytes wait for the socket to become writable.
  bool WantsWrite() const;
  void OnReadable();
  void OnWritable();
  // Keep-alive and retries; call at least once a second while there is a socket.
  void Service();

 private:
  // libmosquitto's callbacks, passed on to the events.
  static void Connected(mosquitto* client, void* self, int reason);
  static void Disconnected(mosquitto* client, void* self, int reason);
  static void Acknowledged(mosquitto* client, void* self, int messageId);

  struct Destroy {
    void operator()(mosquitto* client) const;
  };

  IMqttConnectionEvents& m_events;
  std::unique_ptr<mosquitto, Destroy> m_client;
  bool m_configured = false;
  bool m_disconnecting = false;
};

}  // namespace velmarch
