#include "zq_web_server.h"

#include <event2/buffer.h>
#include <event2/event.h>
#include <event2/http.h>
#include <event2/util.h>

#include <cstring>
#include <string_view>
#include <system_error>

#include "accept_backoff.h"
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

bool IsHead(evhttp_request* request) { return evhttp_request_get_command(request) == EVHTTP_REQ_HEAD; }

// The library's own error reply: its standard reason phrase, an HTML page, then the connection closes.
void SendError(evhttp_request* request, int status) {
  if (!IsHead(request)) {
    evhttp_send_error(request, status, nullptr);
    return;
  }
  // libevent 2.1 writes its error page even after a HEAD, which a client would read as the start of
  // the next reply; send the same status and headers without it.
  evkeyvalq* headers = evhttp_request_get_output_headers(request);
  evhttp_clear_headers(headers);
  evhttp_add_header(headers, "Content-Type", "text/html");
  evhttp_add_header(headers, "Connection", "close");
  evhttp_send_reply(request, status, nullptr, nullptr);
}

}  // namespace

void ZqWebServer::EventBaseDeleter::operator()(event_base* base) const { event_base_free(base); }
void ZqWebServer::HttpDeleter::operator()(evhttp* http) const { evhttp_free(http); }

ZqWebServer::~ZqWebServer() { Stop(); }

bool ZqWebServer::Start(IZqRemoteControlCallback* callback, std::uint16_t port) {
  m_callback = callback;
  if (callback == nullptr) return false;
#ifdef _WIN32
  WSADATA data;
  WSAStartup(MAKEWORD(2, 2), &data);
#endif
  PrepareProcessForServers();
  // event_base_new reports failure; event_init would end the whole program instead.
  m_base.reset(event_base_new());
  if (!m_base) return false;
  m_http.reset(evhttp_new(m_base.get()));
  if (!m_http) return false;
  ApplyLimits();
  evhttp_bound_socket* bound = evhttp_bind_socket_with_handle(m_http.get(), "0.0.0.0", port);
  if (bound == nullptr) return false;
  InstallAcceptBackoff(evhttp_bound_socket_get_listener(bound));
  m_boundPort = LocalPort(evhttp_bound_socket_get_fd(bound));
  evhttp_set_gencb(m_http.get(), &ZqWebServer::HandleRequest, this);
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
  m_http.reset();
  m_base.reset();
  m_boundPort = 0;
}

std::uint16_t ZqWebServer::BoundPort() const { return m_boundPort; }

void ZqWebServer::SetLimits(const ZqWebServerLimits& limits) { m_limits = limits; }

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
    SendError(request, HTTP_NOTFOUND);
    return;
  }
  const evhttp_cmd_type method = evhttp_request_get_command(request);
  if ((method == EVHTTP_REQ_GET || method == EVHTTP_REQ_HEAD) && IsStatePath(RequestPath(request))) {
    static_cast<ZqWebServer*>(argument)->SendState(request);
    return;
  }
  // Everything else, POST included, gets the error reply rather than hanging open until Stop.
  SendError(request, HTTP_NOTFOUND);
}

void ZqWebServer::SendState(evhttp_request* request) {
  std::lock_guard lock(m_mutex);
  evbuffer* body = evhttp_request_get_output_buffer(request);
  if (!m_http || body == nullptr) {
    SendError(request, HTTP_NOTFOUND);
    return;
  }
  if (m_callback == nullptr) {
    SendError(request, HTTP_INTERNAL);
    return;
  }
  // libevent 2.1 sends whatever the buffer holds even after a HEAD, so a HEAD reply gets no text.
  if (!IsHead(request)) {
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
