#include "http_replies.h"

#include <event2/buffer.h>
#include <event2/http.h>
#include <event2/http_struct.h>

#include "http_date.h"
#include "reading_pause.h"

namespace velmarch {

bool SettleReplyVersion(evhttp_request* request) {
  // The library copies the request's version into the status line, and it accepts any 0.x and 1.x.
  const bool understood = request->major == 1;
  if (!understood) request->major = 1;
  if (!understood || request->minor > 1) request->minor = 1;
  return understood;
}

void AddDateHeader(evhttp_request* request) {
  // The library would date an HTTP/1.1 reply by itself, formatting the date anew each time.
  thread_local HttpDateClock clock;
  evhttp_add_header(evhttp_request_get_output_headers(request), "Date", clock.Now());
}

bool IsHeadRequest(evhttp_request* request) { return evhttp_request_get_command(request) == EVHTTP_REQ_HEAD; }

void SendLibraryError(evhttp_request* request, int status) {
  if (!IsHeadRequest(request)) {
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

void AddReplyHeaders(evhttp_request* request, const ReplyHead& head) {
  evkeyvalq* headers = evhttp_request_get_output_headers(request);
  evhttp_add_header(headers, "Server", head.serverName.c_str());
  evhttp_add_header(headers, "Content-Type", head.contentType);
  if (head.allowAnyOrigin) evhttp_add_header(headers, "Access-Control-Allow-Origin", "*");
  if (head.noStore) evhttp_add_header(headers, "Cache-Control", "no-store");
  if (head.closeConnection) evhttp_add_header(headers, "Connection", "close");
}

void SendStatusReply(evhttp_request* request, int status, const ReplyHead& head, std::string_view body,
                     const HeaderLines& extra) {
  evbuffer* output = evhttp_request_get_output_buffer(request);
  if (output == nullptr) {
    SendLibraryError(request, HTTP_NOTFOUND);
    return;
  }
  // libevent 2.1 sends whatever the buffer holds even after a HEAD, so a HEAD reply gets nothing.
  if (!IsHeadRequest(request)) evbuffer_add(output, body.data(), body.size());
  AddReplyHeaders(request, head);
  evkeyvalq* headers = evhttp_request_get_output_headers(request);
  for (const auto& [name, value] : extra) evhttp_add_header(headers, name.c_str(), value.c_str());
  AddDateHeader(request);
  // A reply that waited may find its client gone: the send then frees the request at once.
  const bool connected = evhttp_request_get_connection(request) != nullptr;
  evhttp_send_reply(request, status, nullptr, output);
  if (connected) PauseReadingUntilReplySent(request);
}

void SendReply(evhttp_request* request, const ReplyHead& head, const std::function<std::string()>& produce,
               const HeaderLines& extra) {
  SendStatusReply(request, HTTP_OK, head, IsHeadRequest(request) ? std::string() : produce(), extra);
}

}  // namespace velmarch
