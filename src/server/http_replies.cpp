#include "http_replies.h"

#include <event2/buffer.h>
#include <event2/http.h>

namespace velmarch {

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

void AddFeedHeaders(evhttp_request* request, const std::string& serverName, const char* contentType) {
  evkeyvalq* headers = evhttp_request_get_output_headers(request);
  evhttp_add_header(headers, "Server", serverName.c_str());
  evhttp_add_header(headers, "Content-Type", contentType);
  evhttp_add_header(headers, "Access-Control-Allow-Origin", "*");
  evhttp_add_header(headers, "Cache-Control", "no-store");
}

void SendFeedDocument(evhttp_request* request, const std::string& serverName, const char* contentType,
                      std::string_view body) {
  evbuffer* output = evhttp_request_get_output_buffer(request);
  if (output == nullptr) {
    SendLibraryError(request, HTTP_INTERNAL);
    return;
  }
  // libevent 2.1 sends whatever the buffer holds even after a HEAD.
  if (!IsHeadRequest(request)) evbuffer_add(output, body.data(), body.size());
  AddFeedHeaders(request, serverName, contentType);
  evhttp_send_reply(request, HTTP_OK, "OK", output);
}

}  // namespace velmarch
