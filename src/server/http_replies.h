// The reply helpers every handler of the server goes through.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct evhttp_request;

namespace velmarch {

// Header lines as name and value, in the order they are sent or were received.
using HeaderLines = std::vector<std::pair<std::string, std::string>>;

// The headers a successful reply carries, sent in this order: Server, Content-Type, then
// Access-Control-Allow-Origin "*", Cache-Control "no-store" and Connection "close" when asked for.
struct ReplyHead {
  const std::string& serverName;
  const char* contentType;
  bool allowAnyOrigin = true;
  bool noStore = true;
  // The reply is the last on its connection, which closes after it.
  bool closeConnection = false;
};

// Makes the reply's status line say HTTP/1.1 for any 1.x from 1.1 on, and HTTP/1.0 for 1.0; false for
// another major version, which the caller refuses (its refusal then goes out as HTTP/1.1).
bool SettleReplyVersion(evhttp_request* request);

// Adds the Date header, for HTTP/1.0 as for HTTP/1.1.
void AddDateHeader(evhttp_request* request);

// True for a HEAD request, whose reply must carry no body.
bool IsHeadRequest(evhttp_request* request);

// The library's error page with its standard reason phrase; the connection closes after it.
void SendLibraryError(evhttp_request* request, int status);

// Adds the headers of head to the request's reply.
void AddReplyHeaders(evhttp_request* request, const ReplyHead& head);

// A complete reply with any status, its standard reason phrase, head's headers, then extra's, and body
// (none for HEAD).
void SendStatusReply(evhttp_request* request, int status, const ReplyHead& head, std::string_view body,
                     const HeaderLines& extra = {});

// A complete 200 reply with head's headers, then extra's, and the body that produce gives; for HEAD,
// produce is not called and no body is sent.
void SendReply(evhttp_request* request, const ReplyHead& head, const std::function<std::string()>& produce,
               const HeaderLines& extra = {});

}  // namespace velmarch
