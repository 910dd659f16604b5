// The /events subscribers of one running server, and the push of each match update to all of them.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <event2/util.h>

struct event;
struct event_base;
struct evhttp_connection;
struct evhttp_request;

namespace velmarch {

class EventStreamHub {
 public:
  struct Settings {
    std::size_t maxStreams = 64;
    // Output a subscriber may leave unread; past it the subscriber is dropped.
    std::size_t maxBacklogBytes = 256 * 1024;
    int keepAliveSeconds = 15;
    // How long a write may wait for a subscriber that does not read before the library drops it.
    int writeTimeoutSeconds = 60;
    std::string serverName;
  };

  // currentMatchJson gives the data of a match event; it runs on the server thread.
  EventStreamHub(event_base* base, Settings settings, std::function<std::string()> currentMatchJson);
  // Closes every stream. Runs on the server thread, or after it has ended.
  ~EventStreamHub();
  EventStreamHub(const EventStreamHub&) = delete;
  EventStreamHub& operator=(const EventStreamHub&) = delete;

  // False when the library could not make the hub's events.
  bool Ready() const;
  // Turns a GET /events into a stream that starts with the current match; 503 once the hub is full.
  void Subscribe(evhttp_request* request);
  // Makes the server thread push the current match to every subscriber; callable from any thread.
  void Wake();

 private:
  struct EventDeleter {
    void operator()(event* e) const;
  };
  struct Subscriber {
    evhttp_request* request;
    evhttp_connection* connection;
  };

  static void OnWake(evutil_socket_t socket, short events, void* hub);
  static void OnKeepAlive(evutil_socket_t socket, short events, void* hub);
  static void OnConnectionClosed(evhttp_connection* connection, void* hub);
  void Broadcast(std::string_view text);
  bool Send(const Subscriber& subscriber, std::string_view text);
  void Drop(std::size_t index);

  Settings m_settings;
  std::function<std::string()> m_currentMatchJson;
  std::vector<Subscriber> m_subscribers;
  std::unique_ptr<event, EventDeleter> m_wake;
  std::unique_ptr<event, EventDeleter> m_keepAlive;
};

}  // namespace velmarch
