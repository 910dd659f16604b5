// The /events subscribers of one running server, and the push of each match update to all of them.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <event2/util.h>

#include "server_limits.h"

struct event;
struct event_base;
struct evhttp_connection;
struct evhttp_request;

namespace velmarch {

class EventStreamHub {
 public:
  // Bounded by limits' stream fields; currentMatchJson gives the data of a match event and runs on
  // the server thread.
  EventStreamHub(event_base* base, const ZqWebServerLimits& limits, std::string serverName,
                 std::function<std::string()> currentMatchJson);
  // Closes every stream. Runs on the server thread, or after it has ended.
  ~EventStreamHub();
  EventStreamHub(const EventStreamHub&) = delete;
  EventStreamHub& operator=(const EventStreamHub&) = delete;

  // False when the library could not make the hub's events.
  bool Ready() const;
  // Turns a GET /events into a stream that starts with the current match and ends only with its
  // connection (announced by "Connection: close"); 503 once the hub is full.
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
  static void OnRefresh(evutil_socket_t socket, short events, void* hub);
  static void OnConnectionClosed(evhttp_connection* connection, void* hub);
  void Broadcast(std::string_view text);
  std::string CurrentMatchEvent() const;
  bool Send(const Subscriber& subscriber, std::string_view text);
  void Drop(std::size_t index);

  const ZqWebServerLimits m_limits;
  const std::string m_serverName;
  std::function<std::string()> m_currentMatchJson;
  std::vector<Subscriber> m_subscribers;
  std::unique_ptr<event, EventDeleter> m_wake;
  std::unique_ptr<event, EventDeleter> m_refresh;
};

}  // namespace velmarch
