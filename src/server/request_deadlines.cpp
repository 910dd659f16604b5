#include "request_deadlines.h"

#include <event2/buffer.h>
#include <event2/bufferevent.h>
#include <event2/event.h>
#include <event2/http.h>

#include <algorithm>
#include <string>

#include "conflicting_lengths.h"
#include "orderly_close.h"

namespace velmarch {
namespace {

thread_local RequestDeadlines* t_keeper = nullptr;

// How much of a connection's input is searched for the head of its request: more than the library
// takes as a head.
constexpr std::size_t kHeadSearchBytes = 64 * 1024;

// Whether the request at the start of the socket's input has two Content-Length headers that differ.
bool InputHasConflictingLengths(bufferevent* socket) {
  evbuffer* input = bufferevent_get_input(socket);
  const std::size_t length = std::min(evbuffer_get_length(input), kHeadSearchBytes);
  if (length == 0) return false;
  const auto* bytes = reinterpret_cast<const char*>(evbuffer_pullup(input, static_cast<ev_ssize_t>(length)));
  return bytes != nullptr && HasConflictingLengths({bytes, length});
}

}  // namespace

void RequestDeadlines::EventDeleter::operator()(event* e) const { event_free(e); }

RequestDeadlines::RequestDeadlines(int timeoutSeconds) : m_timeoutSeconds(timeoutSeconds) {}

// Freeing the HTTP object closed every connection, and with it ended every watch.
RequestDeadlines::~RequestDeadlines() = default;

void RequestDeadlines::BindToThisThread(RequestDeadlines* keeper) { t_keeper = keeper; }

// The library's own kind of connection socket, with a callback that sees every byte arrive when
// requests have a deadline. It hands the kernel a whole reply in one write: by default it writes
// 16 KiB per turn of the loop, and a large reply then left in pieces, each behind the last.
bufferevent* RequestDeadlines::NewSocket(event_base* base) {
  bufferevent* socket = bufferevent_socket_new(base, -1, BEV_OPT_CLOSE_ON_FREE);
  if (socket == nullptr) return nullptr;
  bufferevent_set_max_single_write(socket, EV_SSIZE_MAX);
  if (m_timeoutSeconds > 0) {
    evbuffer_add_cb(bufferevent_get_input(socket), &RequestDeadlines::OnInput, socket);
  }
  return socket;
}

// Runs on the loop's thread whenever bytes are read from a watched connection (or drained from it).
void RequestDeadlines::OnInput(evbuffer* /*input*/, const evbuffer_cb_info* info, void* socket) {
  if (info->n_added > 0 && t_keeper != nullptr) t_keeper->Begin(static_cast<bufferevent*>(socket));
}

// Starts the clock of the request whose first bytes have just arrived, unless it runs already. A
// request whose head has two lengths that differ would wait for a body of no certain length: its
// clock runs out at once instead, and it is refused. One the library completes meanwhile (its body
// as long as the first length) reaches the server, which refuses it itself, and stops the clock.
void RequestDeadlines::Begin(bufferevent* socket) {
  const auto it = m_watches.find(socket);
  Watch* watch = it != m_watches.end() ? it->second.get() : StartWatching(socket);
  if (watch == nullptr) return;
  if (!watch->refused && InputHasConflictingLengths(socket)) {
    watch->refused = true;
    const timeval now{0, 0};
    event_add(watch->timer.get(), &now);
    return;
  }
  if (event_pending(watch->timer.get(), EV_TIMEOUT, nullptr)) return;
  const timeval limit{m_timeoutSeconds, 0};
  event_add(watch->timer.get(), &limit);
}

// Makes the watch of a connection whose first bytes have arrived; null when the library cannot.
RequestDeadlines::Watch* RequestDeadlines::StartWatching(bufferevent* socket) {
  // The library reads with callbacks whose argument is the connection that owns the socket.
  void* connection = nullptr;
  bufferevent_getcb(socket, nullptr, nullptr, nullptr, &connection);
  if (connection == nullptr) return nullptr;
  auto watch = std::make_unique<Watch>(Watch{this, socket, static_cast<evhttp_connection*>(connection), {}, false});
  watch->timer.reset(event_new(bufferevent_get_base(socket), -1, 0, &RequestDeadlines::OnExpired, watch.get()));
  if (!watch->timer) return nullptr;
  // Tells us when the connection goes, so its watch goes with it.
  evhttp_connection_set_closecb(watch->connection, &RequestDeadlines::OnClosed, watch.get());
  return m_watches.emplace(socket, std::move(watch)).first->second.get();
}

// Ends the watch of a connection, if it has one.
void RequestDeadlines::StopWatching(bufferevent* socket) {
  const auto it = m_watches.find(socket);
  if (it == m_watches.end()) return;
  evhttp_connection_set_closecb(it->second->connection, nullptr, nullptr);
  m_watches.erase(it);
}

void RequestDeadlines::Arrived(evhttp_request* request) {
  evhttp_connection* connection = evhttp_request_get_connection(request);
  if (connection == nullptr) return;
  bufferevent* socket = evhttp_connection_get_bufferevent(connection);
  const auto it = m_watches.find(socket);
  if (it != m_watches.end()) {
    event_del(it->second->timer.get());
    it->second->refused = false;
  }
  // Bytes already read behind this request are the beginning of the next one.
  if (m_timeoutSeconds > 0 && evbuffer_get_length(bufferevent_get_input(socket)) > 0) Begin(socket);
}

void RequestDeadlines::Forget(evhttp_request* request) {
  evhttp_connection* connection = evhttp_request_get_connection(request);
  if (connection == nullptr) return;
  bufferevent* socket = evhttp_connection_get_bufferevent(connection);
  StopWatching(socket);
  evbuffer_remove_cb(bufferevent_get_input(socket), &RequestDeadlines::OnInput, socket);
}

// The request is still incomplete at its deadline: close its connection without a reply. One with
// two lengths that differ is answered 400 first.
void RequestDeadlines::OnExpired(evutil_socket_t /*unused*/, short /*events*/, void* watch) {
  auto* expired = static_cast<Watch*>(watch);
  evhttp_connection* connection = expired->connection;
  bufferevent* socket = expired->socket;
  const bool refused = expired->refused;
  expired->owner->StopWatching(socket);
  if (!refused) {
    evhttp_connection_free(connection);
    return;
  }
  const std::string reply = ConflictingLengthsReply();
  bufferevent_write(socket, reply.data(), reply.size());
  CloseAfterSending(connection);
}

// The library closes the connection (hang-up, error, idle limit, Stop).
void RequestDeadlines::OnClosed(evhttp_connection* /*connection*/, void* watch) {
  auto* closed = static_cast<Watch*>(watch);
  closed->owner->m_watches.erase(closed->socket);
}

}  // namespace velmarch
