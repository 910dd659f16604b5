// The MQTT URL parser on any bytes: it never crashes, a refusal names the expected form, and an
// accepted URL has its fields in range and reads the same when written out again.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "mqtt_url.h"

using velmarch::fuzz::Require;

namespace {

// The characters a host name, a dotted IPv4 address or an IPv6 address is made of.
bool IsHostCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == ':';
}

// What must hold of every URL the parser accepts.
void CheckAccepted(const velmarch::MqttUrl& url) {
  Require(!url.host.empty(), "the host is not empty");
  Require(std::all_of(url.host.begin(), url.host.end(), IsHostCharacter), "the host has only host characters");
  Require(url.port >= 1, "the port is 1 to 65535");
  Require(!url.prefix.empty(), "the prefix is not empty");
  Require(url.prefix.find_first_of("+#") == std::string::npos, "the prefix has no wildcard");
  Require(url.prefix.front() != '/' && url.prefix.back() != '/' && url.prefix.find("//") == std::string::npos,
          "the prefix has no empty level");
  Require(url.prefix.front() != '$', "the prefix is not one of the broker's topics");
  Require(url.prefix.find('\0') == std::string::npos, "the prefix has no NUL");
  const velmarch::Result<velmarch::MqttUrl> again =
      velmarch::ParseMqttUrl("mqtt://" + velmarch::BrokerAddress(url) + "/" + url.prefix);
  Require(again && *again == url, "the URL written out again reads the same");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const velmarch::Result<velmarch::MqttUrl> result = velmarch::ParseMqttUrl(text);
  if (!result) {
    Require(result.Why().sentence.find("mqtt://HOST[:PORT]/PREFIX") != std::string::npos, "a refusal names the form");
    return 0;
  }
  CheckAccepted(*result);
  return 0;
}
