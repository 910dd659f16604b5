// Whole control requests on any bytes, through the decision the server makes for each: no input ends
// the program, every reply is JSON the client can read, and a command goes on only with the key.
//
// The input is read as: one byte choosing the method, then the path up to a line break, then header
// lines "Name: value" up to an empty line, then the body.
#include <nlohmann/json.hpp>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "control_request.h"
#include "fuzz_check.h"

using velmarch::fuzz::Require;

namespace {

constexpr std::string_view kKey = "fuzz-key-0123456789";

// Whether the key stands in what the client itself sent: its path, or its body as written or as
// JSON reads it (a member name may spell the key with escapes).
bool ClientWroteKey(const velmarch::ControlRequest& request) {
  if (request.path.find(kKey) != std::string::npos || request.body.find(kKey) != std::string::npos) return true;
  const nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
  return !body.is_discarded() &&
         body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).find(kKey) != std::string::npos;
}

// The next line of the input, without its break; the input moves past it.
std::string_view NextLine(std::string_view& input) {
  const std::size_t end = input.find('\n');
  const std::string_view line = input.substr(0, end);
  input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
  return line;
}

// The request the input describes.
velmarch::ControlRequest RequestFrom(std::string_view input) {
  velmarch::ControlRequest request;
  if (input.empty()) return request;
  request.method = static_cast<velmarch::RequestMethod>(static_cast<unsigned char>(input.front()) % 6);
  input.remove_prefix(1);
  request.path = std::string(NextLine(input));
  for (std::string_view line = NextLine(input); !line.empty(); line = NextLine(input)) {
    const std::size_t colon = line.find(':');
    std::string_view value = colon == std::string_view::npos ? std::string_view() : line.substr(colon + 1);
    // As the library hands a value over: without the spaces before it.
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    request.headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
  }
  request.body = std::string(input);
  request.peer = "192.0.2.1";
  request.receivedAtMilliseconds = 1'800'000'000'000;
  return request;
}

// Whether the request carries exactly one Authorization header, and it holds the key.
bool CarriesTheKey(const velmarch::ControlRequest& request) {
  constexpr std::string_view kName = "authorization";
  int headers = 0;
  bool holdsKey = false;
  for (const auto& [name, value] : request.headers) {
    if (name.size() != kName.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < kName.size(); ++i) same = same && std::tolower(static_cast<unsigned char>(name[i])) == kName[i];
    if (!same) continue;
    ++headers;
    holdsKey = value.find(kKey) != std::string::npos;
  }
  return headers == 1 && holdsKey;
}

// Whether the path names a command.
bool IsCommandPath(std::string_view path) {
  constexpr std::string_view kPrefix = "/control/";
  return path.starts_with(kPrefix) && velmarch::ControlTargetNamed(path.substr(kPrefix.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const velmarch::ControlRequest request =
      RequestFrom(std::string_view(reinterpret_cast<const char*>(data), size));
  const velmarch::ControlPolicy policy{kKey, 1024, [] { return velmarch::MatchDocument{"{\"score1\":1}", 7}; },
                                       [] { return std::string(R"({"home":[{"number":9,"name":"A. Striker"}],"away":[]})"); }};
  const velmarch::ControlDecision decision = velmarch::DecideControl(request, policy);
  if (decision.command) {
    Require(CarriesTheKey(request), "a command goes on only with one Authorization header");
    Require(IsCommandPath(request.path), "a command goes on only from a command's path");
    return 0;
  }
  const velmarch::ControlReply& reply = decision.reply;
  Require(reply.status == 200 || (reply.status >= 400 && reply.status <= 413), "the status is one the API uses");
  Require(decision.keyRefused == (reply.status == 401), "exactly the key refusals are counted");
  Require(nlohmann::json::accept(reply.body), "every reply is JSON");
  if (reply.status == 200) Require(CarriesTheKey(request), "a key check or the squads answer only with the key");
  if (reply.status != 200) {
    const nlohmann::json error = nlohmann::json::parse(reply.body).at("error");
    Require(error.is_string(), "a refusal says why");
    // Only a path or a body the client wrote the key into may bring it back, to that client.
    Require(error.get<std::string>().find(kKey) == std::string::npos || ClientWroteKey(request),
            "no refusal repeats the key");
  }
  return 0;
}
