#include "request_deadlines.h"

#include <event2/buffer.h>
#include <event2/bufferevent.h>
#include <event2/event.h>
#include <event2/http.h>

namespace velmarch {
namespace {

thread_local RequestDeadlines* t_keeper = nullptr;

}  // namespace

void RequestDeadlines::EventDeleter::operator()(event* e) const { event_free(e); }

RequestDeadlines::RequestDeadlines(evhttp* http, int timeoutSeconds) : m_timeoutSeconds(timeoutSeconds) {
  if (m_timeoutSeconds > 0) evhttp_set_bevcb(http, &RequestDeadlines::NewSocket, this);
}

// Freeing the HTTP object closed every connection, and with it ended every watch.
RequestDeadlines::~RequestDeadlines() = default;

void RequestDeadlines::BindToThisThread(RequestDeadlines* keeper) { t_keeper = keeper; }

// The library's own kind of connection socket, with a callback that sees every byte arrive.
bufferevent* RequestDeadlines::NewSocket(event_base* base, void* /*keeper*/) {
  bufferevent* socket = bufferevent_socket_new(base, -1, BEV_OPT_CLOSE_ON_FREE);
  if (socket != nullptr) evbuffer_add_cb(bufferevent_get_input(socket), &RequestDeadlines::OnInput, socket);
  return socket;
}

// Runs on the loop's thread whenever bytes are read from a watched connection (or drained from it).
void RequestDeadlines::OnInput(evbuffer* /*input*/, const evbuffer_cb_info* info, void* socket) {
  if (info->n_added > 0 && t_keeper != nullptr) t_keeper->Begin(static_cast<bufferevent*>(socket));
}

// Starts the clock of the request whose first bytes have just arrived, unless it runs already.
void RequestDeadlines::Begin(bufferevent* socket) {
  if (m_pending.contains(socket)) return;
  // The library reads with callbacks whose argument is the connection that owns the socket.
  void* connection = nullptr;
  bufferevent_getcb(socket, nullptr, nullptr, nullptr, &connection);
  if (connection == nullptr) return;
  auto pending = std::make_unique<Pending>(Pending{this, socket, static_cast<evhttp_connection*>(connection), {}});
  pending->timer.reset(event_new(bufferevent_get_base(socket), -1, 0, &RequestDeadlines::OnExpired, pending.get()));
  const timeval limit{m_timeoutSeconds, 0};
  if (!pending->timer || event_add(pending->timer.get(), &limit) != 0) return;
  // Tells us when the connection goes before its request is complete, so the timer goes with it.
  evhttp_connection_set_closecb(pending->connection, &RequestDeadlines::OnClosed, pending.get());
  m_pending.emplace(socket, std::move(pending));
}

// Stops the clock of the connection's request, if one runs.
void RequestDeadlines::End(bufferevent* socket) {
  const auto it = m_pending.find(socket);
  if (it == m_pending.end()) return;
  evhttp_connection_set_closecb(it->second->connection, nullptr, nullptr);
  m_pending.erase(it);
}

void RequestDeadlines::Arrived(evhttp_request* request) {
  evhttp_connection* connection = evhttp_request_get_connection(request);
  if (connection == nullptr) return;
  bufferevent* socket = evhttp_connection_get_bufferevent(connection);
  End(socket);
  // Bytes already read behind this request are the beginning of the next one.
  if (m_timeoutSeconds > 0 && evbuffer_get_length(bufferevent_get_input(socket)) > 0) Begin(socket);
}

void RequestDeadlines::Forget(evhttp_request* request) {
  evhttp_connection* connection = evhttp_request_get_connection(request);
  if (connection == nullptr) return;
  bufferevent* socket = evhttp_connection_get_bufferevent(connection);
  End(socket);
  evbuffer_remove_cb(bufferevent_get_input(socket), &RequestDeadlines::OnInput, socket);
}

// The request is still incomplete at its deadline: close its connection without a reply.
void RequestDeadlines::OnExpired(evutil_socket_t /*unused*/, short /*events*/, void* pending) {
  auto* expired = static_cast<Pending*>(pending);
  evhttp_connection* connection = expired->connection;
  expired->owner->End(expired->socket);
  evhttp_connection_free(connection);
}

// The library closes the connection of an unfinished request (hang-up, error, idle limit, Stop).
void RequestDeadlines::OnClosed(evhttp_connection* /*connection*/, void* pending) {
  auto* closed = static_cast<Pending*>(pending);
  closed->owner->m_pending.erase(closed->socket);
}

}  // namespace velmarch
