#include "event_stream_hub.h"

#include <event2/buffer.h>
#include <event2/bufferevent.h>
#include <event2/event.h>
#include <event2/http.h>

#include <algorithm>

#include "http_replies.h"
#include "server_sent_event.h"
#include "vanished_peer.h"

namespace velmarch {
namespace {

constexpr std::size_t kMaxUnreadInputBytes = 4096;

}  // namespace

void EventStreamHub::EventDeleter::operator()(event* e) const { event_free(e); }

EventStreamHub::EventStreamHub(event_base* base, const ZqWebServerLimits& limits, std::string serverName,
                               std::function<std::string()> currentMatchJson)
    : m_limits(limits),
      m_serverName(std::move(serverName)),
      m_currentMatchJson(std::move(currentMatchJson)),
      m_wake(event_new(base, -1, 0, &EventStreamHub::OnWake, this)),
      m_refresh(event_new(base, -1, EV_PERSIST, &EventStreamHub::OnRefresh, this)) {
  m_subscribers.reserve(m_limits.maxEventStreams);
  // An interval of 0 or less means no events between publications: libevent would fire a zero
  // timer once at once, and a negative one on every pass of the loop.
  if (m_refresh && m_limits.streamKeepAliveSeconds > 0) {
    const timeval interval{m_limits.streamKeepAliveSeconds, 0};
    event_add(m_refresh.get(), &interval);
  }
}

EventStreamHub::~EventStreamHub() {
  while (!m_subscribers.empty()) Drop(m_subscribers.size() - 1);
}

bool EventStreamHub::Ready() const { return m_wake && m_refresh; }

void EventStreamHub::Subscribe(evhttp_request* request) {
  evhttp_connection* connection = evhttp_request_get_connection(request);
  if (m_subscribers.size() >= m_limits.maxEventStreams || connection == nullptr) {
    SendLibraryError(request, HTTP_SERVUNAVAIL);
    return;
  }
  // A stream has no length and is the last reply on its connection, so it says "Connection: close".
  // The client's own Connection header goes first: after an HTTP/1.0 "keep-alive" the library
  // would add "Content-Length: 0" and so cut the stream off. A 1.1 stream is chunked either way.
  evhttp_remove_header(evhttp_request_get_input_headers(request), "Connection");
  AddReplyHeaders(request, {.serverName = m_serverName, .contentType = "text/event-stream"});
  evhttp_add_header(evhttp_request_get_output_headers(request), "Connection", "close");
  evhttp_send_reply_start(request, HTTP_OK, "OK");
  // A stream is quiet on the client's side for its whole life, so the idle limit must not cut it:
  // only a write that the client leaves unread for too long ends it.
  const timeval writeTimeout{m_limits.idleTimeoutSeconds, 0};
  bufferevent* socket = evhttp_connection_get_bufferevent(connection);
  bufferevent_set_timeouts(socket, nullptr, &writeTimeout);
  // The library keeps reading a stream only to notice the close; whatever else a client sends is
  // never consumed, so stop reading at a small bound instead of buffering it without end.
  bufferevent_setwatermark(socket, EV_READ, 0, kMaxUnreadInputBytes);
  // A subscriber that vanishes without a close would otherwise keep its place for many minutes.
  DetectVanishedPeer(bufferevent_getfd(socket));
  evhttp_connection_set_closecb(connection, &EventStreamHub::OnConnectionClosed, this);
  m_subscribers.push_back({request, connection});
  if (!Send(m_subscribers.back(), CurrentMatchEvent())) Drop(m_subscribers.size() - 1);
}

void EventStreamHub::Wake() {
  if (m_wake) event_active(m_wake.get(), EV_TIMEOUT, 0);
}

void EventStreamHub::OnWake(evutil_socket_t /*socket*/, short /*events*/, void* hub) {
  auto* self = static_cast<EventStreamHub*>(hub);
  if (!self->m_subscribers.empty()) self->Broadcast(self->CurrentMatchEvent());
}

// The periodic full match: it keeps proxies from closing a quiet stream, and it corrects a viewer
// whose clock has drifted or whose server's clock was stepped since the last publication.
void EventStreamHub::OnRefresh(evutil_socket_t socket, short events, void* hub) { OnWake(socket, events, hub); }

std::string EventStreamHub::CurrentMatchEvent() const { return ServerSentEvent("match", m_currentMatchJson()); }

// The library calls this when a subscriber's connection goes away, whoever ended it.
void EventStreamHub::OnConnectionClosed(evhttp_connection* connection, void* hub) {
  auto& subscribers = static_cast<EventStreamHub*>(hub)->m_subscribers;
  const auto it = std::find_if(subscribers.begin(), subscribers.end(),
                               [connection](const Subscriber& s) { return s.connection == connection; });
  if (it == subscribers.end()) return;
  evhttp_request* request = it->request;
  subscribers.erase(it);
  // When the client hung up, the library detaches the unfinished reply from the connection and
  // leaves it to us; ending it frees it. Otherwise the connection frees it itself.
  if (evhttp_request_get_connection(request) == nullptr) evhttp_send_reply_end(request);
}

void EventStreamHub::Broadcast(std::string_view text) {
  for (std::size_t i = m_subscribers.size(); i-- > 0;) {
    if (!Send(m_subscribers[i], text)) Drop(i);
  }
}

// Queues text for one subscriber; false when the subscriber has fallen too far behind.
bool EventStreamHub::Send(const Subscriber& subscriber, std::string_view text) {
  evbuffer* pending = bufferevent_get_output(evhttp_connection_get_bufferevent(subscriber.connection));
  if (evbuffer_get_length(pending) + text.size() > m_limits.maxStreamBacklogBytes) return false;
  std::unique_ptr<evbuffer, void (*)(evbuffer*)> chunk(evbuffer_new(), &evbuffer_free);
  if (!chunk || evbuffer_add(chunk.get(), text.data(), text.size()) != 0) return false;
  evhttp_send_reply_chunk(subscriber.request, chunk.get());
  return true;
}

// Closes one subscriber's connection at once, with whatever it has not read.
void EventStreamHub::Drop(std::size_t index) {
  evhttp_connection* connection = m_subscribers[index].connection;
  m_subscribers.erase(m_subscribers.begin() + static_cast<std::ptrdiff_t>(index));
  evhttp_connection_set_closecb(connection, nullptr, nullptr);
  // Frees the unfinished reply with the connection.
  evhttp_connection_free(connection);
}

}  // namespace velmarch
