// Closes a connection whose request has not arrived whole within a bound of its first byte, however
// steadily it trickles in; the library's own timeout restarts with every byte. A request whose head
// has two Content-Length headers that differ is answered 400 at once.
#pragma once

#include <memory>
#include <unordered_map>

#include <event2/util.h>

struct bufferevent;
struct event;
struct event_base;
struct evbuffer;
struct evbuffer_cb_info;
struct evhttp_connection;
struct evhttp_request;

namespace velmarch {

class RequestDeadlines {
 public:
  // Watches every connection whose socket NewSocket makes; a timeout of 0 or less watches nothing.
  explicit RequestDeadlines(int timeoutSeconds);
  // Destroy only after the HTTP object, whose freeing ends every watch.
  ~RequestDeadlines();
  RequestDeadlines(const RequestDeadlines&) = delete;
  RequestDeadlines& operator=(const RequestDeadlines&) = delete;

  // Makes the input callbacks that run on this thread report to keeper (null: to none); the server
  // thread binds its keeper around its loop, as the library keeps no user data on a connection.
  static void BindToThisThread(RequestDeadlines* keeper);
  // The socket of a connection the HTTP object has just accepted, watched from its first byte on,
  // and writing each reply to the kernel whole.
  bufferevent* NewSocket(event_base* base);
  // The request has arrived whole: its clock stops, and the next one's starts if it has begun.
  void Arrived(evhttp_request* request);
  // The connection turns into a stream that sends no further requests: stop watching it.
  void Forget(evhttp_request* request);

 private:
  struct EventDeleter {
    void operator()(event* e) const;
  };
  // A connection under watch and the timer that ends it; the timer runs while a request is under
  // way. Kept until the connection closes, so a keep-alive request allocates nothing. refused: the
  // request under way has two lengths that differ, and its timer runs out at once to refuse it.
  struct Watch {
    RequestDeadlines* owner;
    bufferevent* socket;
    evhttp_connection* connection;
    std::unique_ptr<event, EventDeleter> timer;
    bool refused;
  };

  static void OnInput(evbuffer* input, const evbuffer_cb_info* info, void* socket);
  static void OnExpired(evutil_socket_t unused, short events, void* watch);
  static void OnClosed(evhttp_connection* connection, void* watch);
  void Begin(bufferevent* socket);
  Watch* StartWatching(bufferevent* socket);
  void StopWatching(bufferevent* socket);

  int m_timeoutSeconds;
  std::unordered_map<bufferevent*, std::unique_ptr<Watch>> m_watches;
};

}  // namespace velmarch
