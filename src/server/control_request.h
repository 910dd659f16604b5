// What the control API answers to one request, decided from the request alone: the server's glue
// reads the request into this record, sends the reply and hands a command on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "control_command.h"
#include "feed_routes.h"
#include "http_replies.h"

namespace velmarch {

// The request methods the control API tells apart.
enum class RequestMethod { kGet, kHead, kPost, kPut, kDelete, kOther };

// A control request as it arrived.
struct ControlRequest {
  RequestMethod method = RequestMethod::kPost;
  // Normalised, without the query; it begins with "/control/".
  std::string path;
  HeaderLines headers;
  std::string body;
  // The client's address, for the report of refused keys.
  std::string peer;
  // When the request arrived, in milliseconds since the Unix epoch on the server's clock.
  std::int64_t receivedAtMilliseconds = 0;
};

// A complete reply: its status, the headers beyond the common ones and its JSON body.
struct ControlReply {
  int status = 200;
  HeaderLines headers;
  std::string body;
};

// The answer to a request: a command to hand on, whose outcome makes the reply later, or the reply.
struct ControlDecision {
  std::optional<ControlCommand> command;
  ControlReply reply;
  // The request carried no key or a wrong one.
  bool keyRefused = false;
};

// What the decision needs besides the request.
struct ControlPolicy {
  std::string_view key;
  std::size_t maxBodyBytes = 0;
  // The match as the event stream sends it now (its events left out), for a key check.
  std::function<MatchDocument()> currentMatch;
  // The squad lists of the published match as SquadsJson writes them, for GET /control/squads.
  std::function<std::string()> currentSquads;
};

// In order: the command's path (404), the method (405; the squads are read with GET or HEAD, all
// else is sent with POST), a repeated Authorization or Content-Length header (400), the key (401), a
// key check (200 with the match), the squads (200 with them), the body's size (413) and its form
// (400), the If-Match and Velmarch-Deadline headers (400 when malformed), a passed deadline (409);
// then the command with its If-Match revision.
ControlDecision DecideControl(const ControlRequest& request, const ControlPolicy& policy);

// The reply to an applied command or a key check: the match as the event stream sends it, with its
// ETag; a command that recorded an event adds its id as the document's last member, "id".
ControlReply MatchReply(const MatchDocument& match, int eventId = 0);

// A refusal: status and {"error": sentence}, any invalid UTF-8 in the sentence replaced.
ControlReply ErrorReply(int status, std::string_view error);

}  // namespace velmarch
