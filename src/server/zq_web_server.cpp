#include "zq_web_server.h"

#include <event2/buffer.h>
#include <event2/event.h>
#include <event2/http.h>
#include <event2/http_struct.h>
#include <event2/util.h>

#include <chrono>
#include <exception>
#include <future>
#include <optional>
#include <string>
#include <system_error>

#include "accept_backoff.h"
#include "control_endpoint.h"
#include "control_page_routes.h"
#include "descriptor_records.h"
#include "event_base_factory.h"
#include "event_stream_hub.h"
#include "http_replies.h"
#include "process_setup.h"
#include "request_deadlines.h"
#include "request_target.h"
#include "server_listener.h"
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
constexpr std::string_view kControlPagePath = "/control";
// The library names no constant for it.
constexpr int kHttpVersionNotSupported = 505;

// The local port of a bound listening socket, or 0 when it cannot be read.
std::uint16_t LocalPort(evutil_socket_t socket) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  if (getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
  return ntohs(address.sin_port);
}

// The path the routes see, repeated slashes taken as one; none when the library parsed no URI. An
// origin-form target is read as it came: the library would take "//control/x" for a host "control".
std::optional<std::string> RoutingPath(evhttp_request* request) {
  const evhttp_uri* uri = evhttp_request_get_evhttp_uri(request);
  const char* target = evhttp_request_get_uri(request);
  if (uri == nullptr || target == nullptr) return std::nullopt;
  if (target[0] == '/') return NormalisedPath(target);
  const char* path = evhttp_uri_get_path(uri);
  if (path == nullptr) return std::nullopt;
  return NormalisedPath(path);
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
  // Any failure but the listening socket's own (ListenOn says so) is kOther.
  m_startFailure = ListenFailure::kOther;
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
  if (!StartEventStreams() || !StartControl()) return false;
  BuildRoutes();
  m_acceptPauseMilliseconds = m_limits.acceptPauseMilliseconds;
  try {
    m_thread = std::thread(&ZqWebServer::RunEventLoop, this);
  } catch (const std::system_error&) {
    return false;
  }
  m_startFailure = ListenFailure::kNone;
  return true;
}

// Bounds every connection, makes its socket, binds and listens, and routes every request to
// HandleRequest.
bool ZqWebServer::ListenOn(std::uint16_t port) {
  evhttp_set_max_headers_size(m_http.get(), m_limits.maxHeaderBytes);
  evhttp_set_max_body_size(m_http.get(), m_limits.maxBodyBytes);
  evhttp_set_timeout(m_http.get(), m_limits.idleTimeoutSeconds);
  m_deadlines = std::make_unique<RequestDeadlines>(m_limits.requestTimeoutSeconds);
  m_descriptorRecords = std::make_unique<DescriptorRecords>(m_base.get());
  evhttp_set_bevcb(m_http.get(), &ZqWebServer::NewConnectionSocket, this);
  evhttp_set_gencb(m_http.get(), &ZqWebServer::HandleRequest, this);
  // Opened here rather than by evhttp_bind_socket, which has no say in who else may bind the port.
  const OpenedListener listener = OpenServerListener(port);
  m_startFailure = listener.failure;
  if (listener.socket == kNoSocket) return false;
  m_startFailure = ListenFailure::kOther;
  evhttp_bound_socket* bound = evhttp_accept_socket_with_handle(m_http.get(), listener.socket);
  if (bound == nullptr) {
    evutil_closesocket(listener.socket);
    return false;
  }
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
    // Answers the commands still waiting while their connections are there to take the replies.
    m_controlEndpoint.reset();
    m_http.reset();
    m_deadlines.reset();
    m_descriptorRecords.reset();
    m_routes.Clear();
    m_base.reset();
    m_boundPort = 0;
  }
  // Last, once every socket of this server is closed.
  if (m_socketLibraryStarted) EndSocketLibrary();
  m_socketLibraryStarted = false;
}

std::uint16_t ZqWebServer::BoundPort() const { return m_boundPort; }

ListenFailure ZqWebServer::StartFailure() const { return m_startFailure; }

void ZqWebServer::SetLimits(const ZqWebServerLimits& limits) { m_limits = limits; }

void ZqWebServer::SetFeed(IMatchStateSource* source, SnapshotFormatter matchJson, SnapshotFormatter vmixJson,
                          std::string_view overlayPage, StreamAndReportFormatters more) {
  m_feed = {source, std::move(matchJson), std::move(vmixJson), std::string(overlayPage), std::move(more)};
}

void ZqWebServer::SetControl(ControlSettings settings) { m_control = std::move(settings); }

void ZqWebServer::SetRefusedKeyReport(std::function<void(const std::string& line)> report) {
  m_refusedKeyReport = std::move(report);
}

void ZqWebServer::NotifyStateChanged() {
  std::lock_guard lock(m_eventsMutex);
  if (m_events) m_events->Wake();
}

ServerHoldings ZqWebServer::Holdings() {
  if (!m_thread.joinable()) return {};
  struct Reading {
    ZqWebServer* server;
    std::promise<ServerHoldings> holdings;
  } reading{this, {}};
  auto readOnLoop = [](evutil_socket_t /*unused*/, short /*events*/, void* argument) {
    auto* r = static_cast<Reading*>(argument);
    ServerHoldings holdings = r->server->m_events ? r->server->m_events->Holdings() : ServerHoldings{};
    holdings.descriptorRecords = r->server->m_descriptorRecords->MadeBelow();
    r->holdings.set_value(holdings);
  };
  // The loop runs until Stop, which the caller's thread alone calls, so the reading is sure to come.
  std::future<ServerHoldings> read = reading.holdings.get_future();
  const timeval now{0, 0};
  if (event_base_once(m_base.get(), -1, EV_TIMEOUT, readOnLoop, &reading, &now) != 0) return {};
  return read.get();
}

// Every accepted connection's socket, made once its descriptor's record is there: the library makes
// one while it sets up the connection otherwise, among the connection's own allocations.
bufferevent* ZqWebServer::NewConnectionSocket(event_base* base, void* server) {
  auto* self = static_cast<ZqWebServer*>(server);
  self->m_descriptorRecords->StayAhead();
  return self->m_deadlines->NewSocket(base);
}

// Makes the event-stream hub on the new base when the feed has a match; false when the library cannot.
bool ZqWebServer::StartEventStreams() {
  auto currentMatch = CurrentMatchStream(m_feed);
  if (!currentMatch) return true;
  auto hub = std::make_unique<EventStreamHub>(m_base.get(), m_limits, std::move(currentMatch));
  if (!hub->Ready()) return false;
  std::lock_guard lock(m_eventsMutex);
  m_events = std::move(hub);
  return true;
}

// Makes the control endpoint on the new base when control is set; false when the library cannot.
bool ZqWebServer::StartControl() {
  // A reply is the match as the event stream sends it, without the list of its events, which would
  // make every reply grow with the match; a client that wants them reads /match.json.
  auto currentMatch = CurrentMatchStream(m_feed);
  if (m_control.target == nullptr || m_control.key.empty() || !currentMatch) return true;
  m_controlEndpoint = std::make_unique<ControlEndpoint>(
      m_base.get(), m_control, m_serverName, [currentMatch = std::move(currentMatch)] { return currentMatch().match; },
      m_feed.source, m_limits, m_refusedKeyReport);
  return m_controlEndpoint->Ready();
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
  SetAcceptPauseOnThisThread(m_acceptPauseMilliseconds);
  if (m_base) event_base_dispatch(m_base.get());
  RequestDeadlines::BindToThisThread(nullptr);
#ifdef _WIN32
  CoUninitialize();
#endif
}

// Searched from the top: the state for GET or HEAD of any path that begins with "/state", then the
// feed's stream and documents at their exact paths.
void ZqWebServer::BuildRoutes() {
  const MethodSet getOrHead = EVHTTP_REQ_GET | EVHTTP_REQ_HEAD;
  m_routes.Add({std::string(kStatePath), PathMatch::Prefix, getOrHead,
                {.serverName = m_serverName, .contentType = "application/json", .allowAnyOrigin = m_allowAnyOrigin,
                 .noStore = false},
                [this](evhttp_request* request, const Route& route) { SendState(request, route.head); }});
  if (m_events) {
    m_routes.Add({std::string(kEventsPath), PathMatch::Exact, getOrHead,
                  {.serverName = m_serverName, .contentType = "text/event-stream"},
                  [this](evhttp_request* request, const Route& route) { OpenEventStream(request, route.head); }});
  }
  AddFeedRoutes(m_routes, m_feed, m_serverName);
  if (m_controlEndpoint) {
    // The page holds no secret; the commands are answered by the endpoint, which refuses every
    // method but POST itself, so that a wrong method hears 405 rather than 404.
    AddControlPageRoutes(m_routes, m_control, m_serverName);
    m_routes.Add({std::string(kControlPagePath) + "/", PathMatch::Prefix,
                  getOrHead | EVHTTP_REQ_POST | EVHTTP_REQ_PUT | EVHTTP_REQ_DELETE,
                  {.serverName = m_serverName, .contentType = "application/json", .allowAnyOrigin = false},
                  [this](evhttp_request* request, const Route&) {
                    m_controlEndpoint->Handle(request, RoutingPath(request).value_or(std::string()));
                  }});
  }
}

// The library has already answered malformed requests, oversized ones and methods outside GET,
// POST, HEAD, PUT and DELETE. Here, in order:
//   1. an absolute-form target is taken as origin-form, and the request's deadline stops;
//   2. a version other than 1.x: 505;
//   3. the first route that takes the method and the (normalised) path answers;
//   4. anything else, POST included: 404, rather than an open connection until Stop.
// No exception leaves here into the library's loop: an answer that fails is a 500 and the server goes
// on. Every answer makes its reply whole before it sends it, so nothing has been sent at that point.
void ZqWebServer::HandleRequest(evhttp_request* request, void* argument) {
  auto* server = static_cast<ZqWebServer*>(argument);
  ServeAsOriginForm(request);
  server->m_deadlines->Arrived(request);
  if (!SettleReplyVersion(request)) {
    SendLibraryError(request, kHttpVersionNotSupported);
    return;
  }
  try {
    const std::optional<std::string> path = RoutingPath(request);
    const Route* route = path ? server->m_routes.Find(evhttp_request_get_command(request), *path) : nullptr;
    if (route == nullptr) {
      SendLibraryError(request, HTTP_NOTFOUND);
      return;
    }
    route->answer(request, *route);
  } catch (const std::exception&) {
    SendLibraryError(request, HTTP_INTERNAL);
  }
}

// Turns GET /events into a stream; HEAD gets the stream's headers alone.
void ZqWebServer::OpenEventStream(evhttp_request* request, const ReplyHead& head) {
  if (IsHeadRequest(request)) {
    SendReply(request, head, {});
    return;
  }
  m_deadlines->Forget(request);
  const char* target = evhttp_request_get_uri(request);
  m_events->Subscribe(request, head, target != nullptr && QueryHas(QueryOf(target), "heartbeat", "1"));
}

void ZqWebServer::SendState(evhttp_request* request, const ReplyHead& head) {
  std::lock_guard lock(m_mutex);
  if (m_callback == nullptr) {
    SendLibraryError(request, HTTP_INTERNAL);
    return;
  }
  SendReply(request, head, [this] { return m_callback->GetState(); });
}

}  // namespace velmarch
