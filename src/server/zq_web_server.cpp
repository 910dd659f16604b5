#include "zq_web_server.h"

#include <event2/buffer.h>
#include <event2/event.h>
#include <event2/http.h>
#include <event2/thread.h>
#include <event2/util.h>

#include <cstring>
#include <string_view>
#include <system_error>

#ifdef _WIN32
#include <objbase.h>
#include <winsock2.h>
#else
#include <csignal>
#include <sys/socket.h>
#include <netinet/in.h>
#endif

namespace velmarch {
namespace {

constexpr std::string_view kStatePath = "/state";

// Switches on libevent's locking so that Stop's exit request from the UI thread wakes the loop,
// and, on POSIX, keeps a client that hangs up mid-reply from killing the process with SIGPIPE.
void PrepareProcessOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
#ifdef _WIN32
    evthread_use_windows_threads();
#else
    evthread_use_pthreads();
    std::signal(SIGPIPE, SIG_IGN);
#endif
  });
}

// The local port of a bound listening socket, or 0 when it cannot be read.
std::uint16_t LocalPort(evutil_socket_t socket) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  if (getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
  return ntohs(address.sin_port);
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
  PrepareProcessOnce();
  // event_base_new reports failure; event_init would end the whole program instead.
  m_base.reset(event_base_new());
  if (!m_base) return false;
  m_http.reset(evhttp_new(m_base.get()));
  if (!m_http) return false;
  evhttp_bound_socket* listener = evhttp_bind_socket_with_handle(m_http.get(), "0.0.0.0", port);
  if (listener == nullptr) return false;
  m_boundPort = LocalPort(evhttp_bound_socket_get_fd(listener));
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
    evhttp_send_error(request, HTTP_NOTFOUND, nullptr);
    return;
  }
  const evhttp_uri* uri = evhttp_request_get_evhttp_uri(request);
  const char* path = uri != nullptr ? evhttp_uri_get_path(uri) : nullptr;
  const bool statePath = path != nullptr && std::strncmp(path, kStatePath.data(), kStatePath.size()) == 0;
  const evhttp_cmd_type method = evhttp_request_get_command(request);
  if (method == EVHTTP_REQ_GET && statePath) {
    static_cast<ZqWebServer*>(argument)->SendState(request);
    return;
  }
  // Anything else gets the library's error reply rather than hanging open until Stop.
  evhttp_send_error(request, HTTP_NOTFOUND, nullptr);
}

void ZqWebServer::SendState(evhttp_request* request) {
  std::lock_guard lock(m_mutex);
  evbuffer* body = evhttp_request_get_output_buffer(request);
  if (!m_http || body == nullptr) {
    evhttp_send_error(request, HTTP_NOTFOUND, nullptr);
    return;
  }
  if (m_callback == nullptr) {
    evhttp_send_error(request, HTTP_INTERNAL, nullptr);
    return;
  }
  const std::string text = m_callback->GetState();
  evbuffer_add(body, text.data(), text.size());
  evkeyvalq* headers = evhttp_request_get_output_headers(request);
  evhttp_add_header(headers, "Server", m_serverName.c_str());
  evhttp_add_header(headers, "Content-Type", "application/json");
  if (m_allowAnyOrigin) evhttp_add_header(headers, "Access-Control-Allow-Origin", "*");
  evhttp_send_reply(request, HTTP_OK, "OK", body);
}

}  // namespace velmarch
