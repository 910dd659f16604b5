// The reply helpers every handler of the server goes through.
#pragma once

#include <string>
#include <string_view>

struct evhttp_request;

namespace velmarch {

// True for a HEAD request, whose reply must carry no body.
bool IsHeadRequest(evhttp_request* request);

// The library's error page with its standard reason phrase; the connection closes after it.
void SendLibraryError(evhttp_request* request, int status);

// Adds the headers of a feed reply, in this order: Server, Content-Type,
// Access-Control-Allow-Origin "*" and Cache-Control "no-store".
void AddFeedHeaders(evhttp_request* request, const std::string& serverName, const char* contentType);

// A complete 200 reply with the feed headers and the body (left out for HEAD).
void SendFeedDocument(evhttp_request* request, const std::string& serverName, const char* contentType,
                      std::string_view body);

}  // namespace velmarch
