#include "zq_web_server.h"

#include <event2/buffer.h>
#include <event2/event.h>
#include <event2/http.h>
#include <event2/http_struct.h>
#include <event2/util.h>

#include <algorithm>
#include <cstring>
#include <system_error>

#include "accept_backoff.h"
#include "event_base_factory.h"
#include "event_stream_hub.h"
#include "http_replies.h"
#include "process_setup.h"
#include "request_deadlines.h"
#include "socket_library.h"

#ifdef _WIN32
#include <winsock2.h>
#include <objbase.h>
#else
#include <netinet/in.h>
#include <sys/socket.h>
#endif

namespace velmarch {
namespace {

constexpr std::string_view kStatePath = "/state";
constexpr std::string_view kEventsPath = "/events";

// The local port of a bound listening socket, or 0 when it cannot be read.
std::uint16_t LocalPort(evutil_socket_t socket) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  if (getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
  return ntohs(address.sin_port);
}

// A state request: the raw path (no query, not decoded) begins with "/state", case and all.
bool IsStatePath(const char* path) {
  return path != nullptr && std::strncmp(path, kStatePath.data(), kStatePath.size()) == 0;
}

// The path of the request's parsed URI, or null when the library has none.
const char* RequestPath(evhttp_request* request) {
  const evhttp_uri* uri = evhttp_request_get_evhttp_uri(request);
  return uri != nullptr ? evhttp_uri_get_path(uri) : nullptr;
}

// libevent 2.1 takes an absolute-form target ("GET http://host/state") whose host it does not know
// for a proxy request: it then closes the connection after the reply without announcing it and
// drops whatever was pipelined behind. This server is no proxy and every target names it, so the
// request is served as an origin-form one. Only the request's fields can say so: a wildcard virtual
// host, the library's own way of knowing every name, matches nothing in 2.1.
void ServeAsOriginForm(evhttp_request* request) { request->flags &= ~EVHTTP_PROXY_REQUEST; }

}  // namespace

void ZqWebServer::EventBaseDeleter::operator()(event_base* base) const { event_base_free(base); }
void ZqWebServer::HttpDeleter::operator()(evhttp* http) const { evhttp_free(http); }

ZqWebServer::ZqWebServer() = default;

ZqWebServer::~ZqWebServer() { Stop(); }

bool ZqWebServer::Start(IZqRemoteControlCallback* callback, std::uint16_t port) {
  // Callers stop first; should one not, the old objects must not be freed under a running loop.
  Stop();
  m_callback = callback;
  if (callback == nullptr) return false;
  // Every Start holds Winsock until its Stop, so the server works whoever else starts or ends it.
  m_socketLibraryStarted = StartSocketLibrary();
  if (!m_socketLibraryStarted) return false;
  PrepareProcessForServers();
  // event_base_new reports failure; event_init would end the whole program instead.
  m_base.reset(NewServerEventBase());
  if (!m_base) return false;
  m_http.reset(evhttp_new(m_base.get()));
  if (!m_http || !ListenOn(port)) return false;
  m_routes = FeedRoutes(m_feed);
  if (!StartEventStreams()) return false;
  try {
    m_thread = std::thread(&ZqWebServer::RunEventLoop, this);
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

// Bounds every connection, binds and listens, and routes every request to HandleRequest.
bool ZqWebServer::ListenOn(std::uint16_t port) {
  evhttp_set_max_headers_size(m_http.get(), m_limits.maxHeaderBytes);
  evhttp_set_max_body_size(m_http.get(), m_limits.maxBodyBytes);
  evhttp_set_timeout(m_http.get(), m_limits.idleTimeoutSeconds);
  m_deadlines = std::make_unique<RequestDeadlines>(m_http.get(), m_limits.requestTimeoutSeconds);
  evhttp_set_gencb(m_http.get(), &ZqWebServer::HandleRequest, this);
  evhttp_bound_socket* bound = evhttp_bind_socket_with_handle(m_http.get(), "0.0.0.0", port);
  if (bound == nullptr) return false;
  InstallAcceptBackoff(evhttp_bound_socket_get_listener(bound));
  m_boundPort = LocalPort(evhttp_bound_socket_get_fd(bound));
  return true;
}

void ZqWebServer::Stop() {
  if (m_base) {
    if (m_thread.joinable()) {
      // An exit request, unlike a break, is not lost when it comes before the loop has begun.
      event_base_loopexit(m_base.get(), nullptr);
      m_thread.join();
    }
    StopEventStreams();
    m_http.reset();
    m_deadlines.reset();
    m_routes.clear();
    m_base.reset();
    m_boundPort = 0;
  }
  // Last, once every socket of this server is closed.
  if (m_socketLibraryStarted) EndSocketLibrary();
  m_socketLibraryStarted = false;
}

std::uint16_t ZqWebServer::BoundPort() const { return m_boundPort; }

void ZqWebServer::SetLimits(const ZqWebServerLimits& limits) { m_limits = limits; }

void ZqWebServer::SetFeed(IMatchStateSource* source, SnapshotFormatter matchJson, SnapshotFormatter vmixJson,
                          std::string_view overlayPage) {
  m_feed = {source, std::move(matchJson), std::move(vmixJson), std::string(overlayPage)};
}

void ZqWebServer::NotifyStateChanged() {
  std::lock_guard lock(m_eventsMutex);
  if (m_events) m_events->Wake();
}

// Makes the event-stream hub on the new base when the feed has a match; false when the library cannot.
bool ZqWebServer::StartEventStreams() {
  auto matchEventData = MatchEventData(m_feed);
  if (!matchEventData) return true;
  auto hub = std::make_unique<EventStreamHub>(m_base.get(), m_limits, m_serverName, std::move(matchEventData));
  if (!hub->Ready()) return false;
  std::lock_guard lock(m_eventsMutex);
  m_events = std::move(hub);
  return true;
}

// Closes every stream and frees the hub's events; runs only once the server thread has ended.
void ZqWebServer::StopEventStreams() {
  std::lock_guard lock(m_eventsMutex);
  m_events.reset();
}

void ZqWebServer::RunEventLoop() {
#ifdef _WIN32
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
#endif
  RequestDeadlines::BindToThisThread(m_deadlines.get());
  if (m_base) event_base_dispatch(m_base.get());
  RequestDeadlines::BindToThisThread(nullptr);
#ifdef _WIN32
  CoUninitialize();
#endif
}

// The library has already answered malformed requests, oversized ones and methods outside GET,
// POST, HEAD, PUT and DELETE. Here, in order:
//   1. no server: 404;
//   2. an absolute-form target is taken as origin-form, and the request's deadline stops;
//   3. GET or HEAD of a path beginning with "/state": the state;
//   4. GET or HEAD of /events with a feed: a stream (for HEAD its headers);
//   5. GET or HEAD of a feed document: the document;
//   6. anything else, POST included: 404, rather than an open connection until Stop.
void ZqWebServer::HandleRequest(evhttp_request* request, void* argument) {
  if (argument == nullptr) {
    SendLibraryError(request, HTTP_NOTFOUND);
    return;
  }
  auto* server = static_cast<ZqWebServer*>(argument);
  ServeAsOriginForm(request);
  server->m_deadlines->Arrived(request);
  const evhttp_cmd_type method = evhttp_request_get_command(request);
  const char* path = RequestPath(request);
  if (method == EVHTTP_REQ_GET || method == EVHTTP_REQ_HEAD) {
    if (IsStatePath(path)) {
      server->SendState(request);
      return;
    }
    if (path != nullptr && server->ServeFeed(request, path)) return;
  }
  SendLibraryError(request, HTTP_NOTFOUND);
}

// Answers /events and the feed documents when a feed is set; false for any other path.
bool ZqWebServer::ServeFeed(evhttp_request* request, std::string_view path) {
  if (path == kEventsPath && m_events) {
    if (IsHeadRequest(request)) {
      SendReply(request, {m_serverName, "text/event-stream"}, {});
    } else {
      m_deadlines->Forget(request);
      m_events->Subscribe(request);
    }
    return true;
  }
  const auto route = std::find_if(m_routes.begin(), m_routes.end(), [path](const FeedRoute& r) { return r.path == path; });
  if (route == m_routes.end()) return false;
  SendReply(request, {m_serverName, route->contentType}, route->produce);
  return true;
}

void ZqWebServer::SendState(evhttp_request* request) {
  std::lock_guard lock(m_mutex);
  if (!m_http || evhttp_request_get_output_buffer(request) == nullptr) {
    SendLibraryError(request, HTTP_NOTFOUND);
    return;
  }
  if (m_callback == nullptr) {
    SendLibraryError(request, HTTP_INTERNAL);
    return;
  }
  SendReply(request, {.serverName = m_serverName, .contentType = "application/json",
                      .allowAnyOrigin = m_allowAnyOrigin, .noStore = false},
            [this] { return m_callback->GetState(); });
}

}  // namespace velmarch
