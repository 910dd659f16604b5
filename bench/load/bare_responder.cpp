// The yardstick for the load benchmark: plain libevent answering every request with the same nine
// bytes and headers as the state reply (or with the bytes of a file, such as a /match.json of ours),
// with no lock, no clock and no formatting, as libevent sends a reply by default.
#include <event2/buffer.h>
#include <event2/event.h>
#include <event2/http.h>
#include <event2/util.h>

#include <netinet/in.h>
#include <sys/socket.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Answers any request like a state request, with the body given.
void Respond(evhttp_request* request, void* bodyText) {
  const std::string& text = *static_cast<const std::string*>(bodyText);
  evbuffer* body = evhttp_request_get_output_buffer(request);
  evbuffer_add(body, text.data(), text.size());
  evkeyvalq* headers = evhttp_request_get_output_headers(request);
  evhttp_add_header(headers, "Server", "Brantovel");
  evhttp_add_header(headers, "Content-Type", "application/json");
  evhttp_add_header(headers, "Access-Control-Allow-Origin", "*");
  evhttp_send_reply(request, HTTP_OK, "OK", body);
}

// Ends the loop on SIGINT or SIGTERM.
void Quit(evutil_socket_t /*signal*/, short /*events*/, void* base) {
  event_base_loopexit(static_cast<event_base*>(base), nullptr);
}

}  // namespace

// Usage: bare_responder [port [body file]]; prints the port it listens on (on 127.0.0.1), then serves
// until signalled.
int main(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);
  std::string body = "0 0 0 0 0";
  if (argc > 2) {
    std::ifstream file(argv[2], std::ios::binary);
    body.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  const auto port = static_cast<ev_uint16_t>(argc > 1 ? std::atoi(argv[1]) : 0);
  event_base* base = event_base_new();
  evhttp* http = evhttp_new(base);
  evhttp_bound_socket* bound = evhttp_bind_socket_with_handle(http, "127.0.0.1", port);
  if (bound == nullptr) return 1;
  sockaddr_in address{};
  socklen_t length = sizeof address;
  getsockname(evhttp_bound_socket_get_fd(bound), reinterpret_cast<sockaddr*>(&address), &length);
  std::printf("%u\n", ntohs(address.sin_port));
  std::fflush(stdout);
  evhttp_set_gencb(http, &Respond, &body);
  event* interrupt = evsignal_new(base, SIGINT, &Quit, base);
  event* terminate = evsignal_new(base, SIGTERM, &Quit, base);
  event_add(interrupt, nullptr);
  event_add(terminate, nullptr);
  event_base_dispatch(base);
  event_free(interrupt);
  event_free(terminate);
  evhttp_free(http);
  event_base_free(base);
  return 0;
}
