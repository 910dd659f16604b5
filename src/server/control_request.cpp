#include "control_request.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>

#include "bearer_token.h"

namespace velmarch {
namespace {

constexpr std::string_view kControlPrefix = "/control/";
constexpr std::string_view kCheckAction = "check";
constexpr std::string_view kSquadsAction = "squads";

// Whether two header names are the same, ignoring case.
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// How many times the request carries a header.
std::size_t CountOf(const HeaderLines& headers, std::string_view name) {
  return static_cast<std::size_t>(
      std::count_if(headers.begin(), headers.end(), [name](const auto& header) { return SameName(header.first, name); }));
}

// The value of the first header of that name, or none.
std::optional<std::string_view> ValueOf(const HeaderLines& headers, std::string_view name) {
  for (const auto& [headerName, value] : headers) {
    if (SameName(headerName, name)) return value;
  }
  return std::nullopt;
}

// The text without the spaces and tabs around it.
std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A whole number of decimal digits only, or none.
template <typename Number>
std::optional<Number> DigitsValue(std::string_view text) {
  Number value{};
  if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front()))) return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// What an If-Match header asks: no condition ("*"), the revision it names ("12" in quotes, or bare),
// or a malformed value.
struct RevisionCondition {
  bool valid = true;
  std::optional<std::uint64_t> revision;
};

RevisionCondition ReadIfMatch(std::string_view value) {
  value = Trimmed(value);
  if (value == "*") return {};
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  const auto revision = DigitsValue<std::uint64_t>(value);
  if (!revision) return {false, std::nullopt};
  return {true, revision};
}

// A JSON object's text with one more member before its closing brace; a text that is no object
// becomes an object of that member alone.
std::string WithMember(std::string object, const std::string& member) {
  const std::size_t close = object.find_last_not_of(" \t\r\n");
  const std::size_t open = object.find_first_not_of(" \t\r\n");
  if (close == std::string::npos || object[open] != '{' || object[close] != '}') return "{" + member + "}";
  const bool empty = object.find_last_not_of(" \t\r\n", close - 1) == open;
  object.insert(close, (empty ? "" : ",") + member);
  return object;
}

ControlDecision Refuse(int status, std::string_view error) { return {std::nullopt, ErrorReply(status, error), false}; }

// A wrong method's refusal, naming the methods the path takes.
ControlDecision RefuseMethod(std::string_view error, std::string allowed) {
  ControlDecision refusal = Refuse(405, error);
  refusal.reply.headers.emplace_back("Allow", std::move(allowed));
  return refusal;
}

// Refusals named once, as the replies carry them.
constexpr std::string_view kWrongKey =
    "The control key is missing or wrong: send it as \"Authorization: Bearer <key>\".";
constexpr std::string_view kPastDeadline = "The command arrived after its deadline; nothing was changed.";

}  // namespace

ControlReply ErrorReply(int status, std::string_view error) {
  // A sentence may quote the request's path, which holds any bytes: invalid UTF-8 becomes U+FFFD
  // instead of an exception.
  const nlohmann::json body{{"error", error}};
  return {status, {}, body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)};
}

ControlReply MatchReply(const MatchDocument& match, int eventId) {
  ControlReply reply{200, {{"ETag", EntityTagOf(match.revision)}}, match.body};
  if (eventId != 0) reply.body = WithMember(std::move(reply.body), "\"id\":" + std::to_string(eventId));
  return reply;
}

ControlDecision DecideControl(const ControlRequest& request, const ControlPolicy& policy) {
  const std::string_view action =
      std::string_view(request.path).substr(std::min(request.path.size(), kControlPrefix.size()));
  const bool isCheck = action == kCheckAction;
  const bool isSquads = action == kSquadsAction;
  const auto target = ControlTargetNamed(action);
  if (!request.path.starts_with(kControlPrefix) || (!target && !isCheck && !isSquads)) {
    return Refuse(404, "There is no control command at " + request.path + ".");
  }
  if (isSquads) {
    if (request.method != RequestMethod::kGet && request.method != RequestMethod::kHead) {
      return RefuseMethod("The squads are read with GET.", "GET, HEAD");
    }
  } else if (request.method != RequestMethod::kPost) {
    return RefuseMethod("Control commands are sent with POST.", "POST");
  }
  for (const std::string_view name : {"Authorization", "Content-Length"}) {
    if (CountOf(request.headers, name) <= 1) continue;
    // Two lengths may frame the body two ways; what the library took for the next request goes unread.
    ControlDecision refusal = Refuse(400, "The request carries " + std::string(name) + " twice.");
    refusal.reply.headers.emplace_back("Connection", "close");
    return refusal;
  }
  const auto authorization = ValueOf(request.headers, "Authorization");
  if (!CarriesBearerKey(authorization ? std::string(*authorization).c_str() : nullptr, policy.key)) {
    ControlDecision refusal = Refuse(401, kWrongKey);
    refusal.reply.headers.emplace_back("WWW-Authenticate", "Bearer");
    refusal.keyRefused = true;
    return refusal;
  }
  if (isCheck) return {std::nullopt, MatchReply(policy.currentMatch()), false};
  if (isSquads) return {std::nullopt, {200, {}, policy.currentSquads()}, false};
  if (request.body.size() > policy.maxBodyBytes) {
    return Refuse(413, "The body is larger than " + std::to_string(policy.maxBodyBytes) + " bytes.");
  }
  ControlParse parse = ParseControlCommand(*target, request.body);
  if (!parse) return Refuse(400, parse.Why().sentence);
  if (const auto ifMatch = ValueOf(request.headers, "If-Match")) {
    const RevisionCondition condition = ReadIfMatch(*ifMatch);
    if (!condition.valid) return Refuse(400, "If-Match must be a revision as the ETag gives it, such as \"12\".");
    parse->ifMatch = condition.revision;
  }
  if (const auto deadline = ValueOf(request.headers, "Velmarch-Deadline")) {
    const auto milliseconds = DigitsValue<std::int64_t>(Trimmed(*deadline));
    if (!milliseconds) {
      return Refuse(400, "Velmarch-Deadline must be milliseconds since the Unix epoch on the server's clock.");
    }
    if (request.receivedAtMilliseconds > *milliseconds) return Refuse(409, kPastDeadline);
  }
  return {std::move(*parse), {}, false};
}

}  // namespace velmarch
