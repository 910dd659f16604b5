#include "zq_web_server.h"

#include <event2/buffer.h>
#include <event2/event.h>
#include <event2/http.h>
#include <event2/util.h>

#include <cstring>
#include <string_view>
#include <system_error>

#include "accept_backoff.h"
#include "event_base_factory.h"
#include "event_stream_hub.h"
#include "http_replies.h"
#include "process_setup.h"

#ifdef _WIN32
#include <objbase.h>
#include <winsock2.h>
#else
#include <netinet/in.h>
#include <sys/socket.h>
#endif

namespace velmarch {
namespace {

constexpr std::string_view kStatePath = "/state";
// The feed paths; none begins with "/state", so none is taken for a state request.
constexpr std::string_view kMatchJsonPath = "/match.json";
constexpr std::string_view kVmixJsonPath = "/match.vmix.json";
constexpr std::string_view kOverlayPath = "/overlay";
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
#ifdef _WIN32
  WSADATA data;
  WSAStartup(MAKEWORD(2, 2), &data);
#endif
  PrepareProcessForServers();
  // event_base_new reports failure; event_init would end the whole program instead.
  m_base.reset(NewServerEventBase());
  if (!m_base) return false;
  m_http.reset(evhttp_new(m_base.get()));
  if (!m_http) return false;
  ApplyLimits();
  evhttp_bound_socket* bound = evhttp_bind_socket_with_handle(m_http.get(), "0.0.0.0", port);
  if (bound == nullptr) return false;
  InstallAcceptBackoff(evhttp_bound_socket_get_listener(bound));
  m_boundPort = LocalPort(evhttp_bound_socket_get_fd(bound));
  evhttp_set_gencb(m_http.get(), &ZqWebServer::HandleRequest, this);
  if (!StartEventStreams()) return false;
  try {
    m_thread = std::thread(&ZqWebServer::RunEventLoop, this);
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

void ZqWebServer::Stop() {
  if (!m_base) return;
  if (m_thread.joinable()) {
    // An exit request, unlike a break, is not lost when it comes before the loop has begun.
    event_base_loopexit(m_base.get(), nullptr);
    m_thread.join();
  }
  StopEventStreams();
  m_http.reset();
  m_base.reset();
  m_boundPort = 0;
}

std::uint16_t ZqWebServer::BoundPort() const { return m_boundPort; }

void ZqWebServer::SetLimits(const ZqWebServerLimits& limits) { m_limits = limits; }

void ZqWebServer::SetFeed(IMatchStateSource* source, SnapshotFormatter matchJson, SnapshotFormatter vmixJson,
                          std::string_view overlayPage) {
  m_feedSource = source;
  m_matchJson = std::move(matchJson);
  m_vmixJson = std::move(vmixJson);
  m_overlayPage = overlayPage;
}

void ZqWebServer::NotifyStateChanged() {
  std::lock_guard lock(m_eventsMutex);
  if (m_events) m_events->Wake();
}

// Makes the event-stream hub on the new base when a feed is set; false when the library cannot.
bool ZqWebServer::StartEventStreams() {
  if (m_feedSource == nullptr || !m_matchJson) return true;
  EventStreamHub::Settings settings;
  settings.maxStreams = m_limits.maxEventStreams;
  settings.maxBacklogBytes = m_limits.maxStreamBacklogBytes;
  settings.keepAliveSeconds = m_limits.streamKeepAliveSeconds;
  settings.writeTimeoutSeconds = m_limits.idleTimeoutSeconds;
  settings.serverName = m_serverName;
  auto hub = std::make_unique<EventStreamHub>(m_base.get(), std::move(settings),
                                              [this] { return m_matchJson(m_feedSource->GetMatchSnapshot()); });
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

// Bounds every connection's memory and lifetime, so no client can make the server hold input forever.
void ZqWebServer::ApplyLimits() {
  evhttp_set_max_headers_size(m_http.get(), m_limits.maxHeaderBytes);
  evhttp_set_max_body_size(m_http.get(), m_limits.maxBodyBytes);
  evhttp_set_timeout(m_http.get(), m_limits.idleTimeoutSeconds);
}

void ZqWebServer::RunEventLoop() {
#ifdef _WIN32
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
#endif
  if (m_base) event_base_dispatch(m_base.get());
#ifdef _WIN32
  CoUninitialize();
#endif
}

void ZqWebServer::HandleRequest(evhttp_request* request, void* argument) {
  if (argument == nullptr) {
    SendLibraryError(request, HTTP_NOTFOUND);
    return;
  }
  auto* server = static_cast<ZqWebServer*>(argument);
  const evhttp_cmd_type method = evhttp_request_get_command(request);
  const char* path = RequestPath(request);
  if (method == EVHTTP_REQ_GET || method == EVHTTP_REQ_HEAD) {
    if (IsStatePath(path)) {
      server->SendState(request);
      return;
    }
    if (path != nullptr && server->ServeFeed(request, path)) return;
  }
  // Everything else, POST included, gets the error reply rather than hanging open until Stop.
  SendLibraryError(request, HTTP_NOTFOUND);
}

// Answers a feed path when a feed is set; false for any other path.
bool ZqWebServer::ServeFeed(evhttp_request* request, std::string_view path) {
  if (m_feedSource == nullptr) return false;
  if (path == kMatchJsonPath && m_matchJson) {
    SendFeedDocument(request, m_serverName, "application/json", m_matchJson(m_feedSource->GetMatchSnapshot()));
  } else if (path == kVmixJsonPath && m_vmixJson) {
    SendFeedDocument(request, m_serverName, "application/json", m_vmixJson(m_feedSource->GetMatchSnapshot()));
  } else if (path == kOverlayPath) {
    SendFeedDocument(request, m_serverName, "text/html; charset=utf-8", m_overlayPage);
  } else if (path == kEventsPath && m_events) {
    if (IsHeadRequest(request)) {
      SendFeedDocument(request, m_serverName, "text/event-stream", {});
    } else {
      m_events->Subscribe(request);
    }
  } else {
    return false;
  }
  return true;
}

void ZqWebServer::SendState(evhttp_request* request) {
  std::lock_guard lock(m_mutex);
  evbuffer* body = evhttp_request_get_output_buffer(request);
  if (!m_http || body == nullptr) {
    SendLibraryError(request, HTTP_NOTFOUND);
    return;
  }
  if (m_callback == nullptr) {
    SendLibraryError(request, HTTP_INTERNAL);
    return;
  }
  // libevent 2.1 sends whatever the buffer holds even after a HEAD, so a HEAD reply gets no text.
  if (!IsHeadRequest(request)) {
    const std::string text = m_callback->GetState();
    evbuffer_add(body, text.data(), text.size());
  }
  evkeyvalq* headers = evhttp_request_get_output_headers(request);
  evhttp_add_header(headers, "Server", m_serverName.c_str());
  evhttp_add_header(headers, "Content-Type", "application/json");
  if (m_allowAnyOrigin) evhttp_add_header(headers, "Access-Control-Allow-Origin", "*");
  evhttp_send_reply(request, HTTP_OK, "OK", body);
}

}  // namespace velmarch
