#include "mqtt_connection.h"

#include <mosquitto.h>

#ifdef _WIN32
#include <winsock2.h>
#include <windows.h>
#endif

#include <cctype>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <system_error>

namespace velmarch {
namespace {

// libmosquitto's texts end in a full stop; ours go inside sentences of their own.
std::string WithoutFullStop(std::string text) {
  if (text.ends_with('.')) text.pop_back();
  return text;
}

#ifdef _WIN32
// On Windows libmosquitto leaves Winsock's error numbers in errno, which strerror does not know.
std::string SystemErrorText(int number) {
  if (number < WSABASEERR) return std::strerror(number);
  char text[256] = "";
  const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                      static_cast<DWORD>(number), 0, text, sizeof text, nullptr);
  std::string message(text, length);
  while (!message.empty() && std::isspace(static_cast<unsigned char>(message.back())) != 0) message.pop_back();
  return message.empty() ? "Winsock error " + std::to_string(number) : message;
}
#else
// errno's own text.
std::string SystemErrorText(int number) { return std::strerror(number); }
#endif

// libmosquitto's text for a result; the system's text for a system error, read before anything can
// change errno.
std::string ErrorText(int result) {
  return WithoutFullStop(result == MOSQ_ERR_ERRNO ? SystemErrorText(errno) : mosquitto_strerror(result));
}

}  // namespace

void InitialiseMqttLibrary() {
  // Never undone: a client may exist until the process ends.
  static std::once_flag once;
  std::call_once(once, [] { mosquitto_lib_init(); });
}

MqttConnection::MqttConnection(IMqttConnectionEvents& events, const MqttMessage& will) : m_events(events) {
  // No client id: the broker makes up a unique one, so two programs never push each other out.
  m_client.reset(mosquitto_new(nullptr, true, this));
  if (!m_client) throw std::system_error(errno, std::generic_category(), "cannot make an MQTT client");
  mosquitto_will_set(m_client.get(), will.topic.c_str(), static_cast<int>(will.payload.size()), will.payload.data(),
                     1, true);
  mosquitto_connect_callback_set(m_client.get(), &MqttConnection::Connected);
  mosquitto_disconnect_callback_set(m_client.get(), &MqttConnection::Disconnected);
  mosquitto_publish_callback_set(m_client.get(), &MqttConnection::Acknowledged);
}

MqttConnection::~MqttConnection() = default;

void MqttConnection::Destroy::operator()(mosquitto* client) const { mosquitto_destroy(client); }

Result<void> MqttConnection::Connect(const std::string& host, std::uint16_t port, int keepaliveSeconds) {
  m_disconnecting = false;
  // The first attempt records host, port and keep-alive; later ones reuse them.
  const int result = m_configured ? mosquitto_reconnect_async(m_client.get())
                                  : mosquitto_connect_async(m_client.get(), host.c_str(), port, keepaliveSeconds);
  m_configured = true;
  return result == MOSQ_ERR_SUCCESS ? Passed() : Refusal{ErrorText(result)};
}

bool MqttConnection::Publish(const MqttMessage& message) {
  const int result = mosquitto_publish(m_client.get(), nullptr, message.topic.c_str(),
                                       static_cast<int>(message.payload.size()), message.payload.data(), 1,
                                       message.retained);
  // Without a connection the message stays queued and goes out after the next connect.
  return result == MOSQ_ERR_SUCCESS || result == MOSQ_ERR_NO_CONN;
}

void MqttConnection::Disconnect() {
  m_disconnecting = true;
  mosquitto_disconnect(m_client.get());
}

int MqttConnection::Socket() const { return mosquitto_socket(m_client.get()); }

bool MqttConnection::WantsWrite() const { return mosquitto_want_write(m_client.get()); }

void MqttConnection::OnReadable() { mosquitto_loop_read(m_client.get(), 1); }

void MqttConnection::OnWritable() { mosquitto_loop_write(m_client.get(), 1); }

void MqttConnection::Service() { mosquitto_loop_misc(m_client.get()); }

void MqttConnection::Connected(mosquitto*, void* self, int reason) {
  const Result<void> answer = reason == 0 ? Passed() : Refusal{WithoutFullStop(mosquitto_connack_string(reason))};
  static_cast<MqttConnection*>(self)->m_events.OnConnected(answer);
}

void MqttConnection::Disconnected(mosquitto*, void* self, int reason) {
  auto* connection = static_cast<MqttConnection*>(self);
  connection->m_events.OnDisconnected(connection->m_disconnecting, ErrorText(reason));
}

void MqttConnection::Acknowledged(mosquitto*, void* self, int) {
  static_cast<MqttConnection*>(self)->m_events.OnAcknowledged();
}

}  // namespace velmarch
