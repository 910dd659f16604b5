#include "mqtt_url.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#endif
#include <mosquitto.h>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace velmarch {
namespace {

constexpr std::string_view kScheme = "mqtt://";
// The longest topic a broker takes is 65535 bytes; the longest level added is "/status".
constexpr std::size_t kLongestPrefix = 65535 - 7;

struct Authority {
  std::string host;
  std::uint16_t port = kDefaultMqttPort;
};

bool StartsWithSchemeIgnoringCase(std::string_view text) {
  if (text.size() < kScheme.size()) return false;
  return std::equal(kScheme.begin(), kScheme.end(), text.begin(),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// A DNS name or a dotted IPv4 address: letters, digits, hyphens and dots, no empty label.
bool IsHostName(std::string_view host) {
  if (host.empty() || host.front() == '.' || host.back() == '.' || host.find("..") != host.npos) return false;
  return std::all_of(host.begin(), host.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '.';
  });
}

bool IsIpv6Address(const std::string& host) {
  // inet_pton reads only up to a NUL, which would let any text after it through.
  if (host.find('\0') != std::string::npos) return false;
  in6_addr address{};
  return inet_pton(AF_INET6, host.c_str(), &address) == 1;
}

// The port's digits: a whole number from 1 to 65535.
Result<std::uint16_t> ReadPort(std::string_view digits) {
  unsigned value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || value == 0 ||
      value > 65535) {
    return Refusal{"the port must be a whole number from 1 to 65535"};
  }
  return static_cast<std::uint16_t>(value);
}

// HOST[:PORT], the host either a name, an IPv4 address or an IPv6 address in brackets.
Result<Authority> ReadAuthority(std::string_view text) {
  Authority authority;
  std::string_view rest;
  if (text.starts_with('[')) {
    const std::size_t close = text.find(']');
    if (close == text.npos) return Refusal{"the IPv6 address has no closing bracket"};
    authority.host = std::string(text.substr(1, close - 1));
    if (!IsIpv6Address(authority.host)) return Refusal{"'" + authority.host + "' is not an IPv6 address"};
    rest = text.substr(close + 1);
  } else {
    const std::size_t colon = text.find(':');
    authority.host = std::string(text.substr(0, colon));
    if (authority.host.empty()) return Refusal{"the broker's host is missing"};
    if (!IsHostName(authority.host)) return Refusal{"'" + authority.host + "' is not a host name or address"};
    rest = colon == text.npos ? std::string_view() : text.substr(colon);
  }
  if (rest.empty()) return authority;
  if (!rest.starts_with(':')) return Refusal{"unexpected text after the host"};
  const Result<std::uint16_t> port = ReadPort(rest.substr(1));
  if (!port) return port.Why();
  authority.port = *port;
  return authority;
}

// The topic prefix: levels joined by '/', none of them empty, no wildcard, valid UTF-8.
Result<void> CheckPrefix(std::string_view prefix) {
  if (prefix.empty()) return Refusal{"the topic prefix after the host is missing"};
  if (prefix.size() > kLongestPrefix) return Refusal{"the topic prefix is too long"};
  if (prefix.find_first_of("+#") != prefix.npos) {
    return Refusal{"the topic prefix must not contain the wildcards + or #"};
  }
  if (prefix.find('?') != prefix.npos) return Refusal{"the URL must not have a query"};
  if (prefix.front() == '/' || prefix.back() == '/' || prefix.find("//") != prefix.npos) {
    return Refusal{"the topic prefix must not have an empty level"};
  }
  if (prefix.front() == '$') return Refusal{"topics beginning with $ belong to the broker"};
  // libmosquitto reads past the given length when a UTF-8 sequence is cut short at the end; a
  // terminated copy makes it stop at the NUL, which fails the sequence, instead of beyond the text.
  const std::string terminated(prefix);
  if (mosquitto_validate_utf8(terminated.c_str(), static_cast<int>(terminated.size())) != MOSQ_ERR_SUCCESS) {
    return Refusal{"the topic prefix must be UTF-8 text without control characters"};
  }
  return Passed();
}

}  // namespace

Result<MqttUrl> ParseMqttUrl(std::string_view text) {
  const auto refuse = [text](const std::string& problem) {
    return Refusal{"invalid MQTT URL '" + std::string(text) + "': " + problem + " (expected mqtt://HOST[:PORT]/PREFIX)"};
  };
  if (!StartsWithSchemeIgnoringCase(text)) return refuse("it must begin with mqtt://");
  const std::string_view afterScheme = text.substr(kScheme.size());
  const std::size_t slash = afterScheme.find('/');
  if (slash == afterScheme.npos) return refuse("the topic prefix after the host is missing");
  const Result<Authority> authority = ReadAuthority(afterScheme.substr(0, slash));
  if (!authority) return refuse(authority.Why().sentence);
  const std::string_view prefix = afterScheme.substr(slash + 1);
  if (const Result<void> checked = CheckPrefix(prefix); !checked) return refuse(checked.Why().sentence);
  return MqttUrl{authority->host, authority->port, std::string(prefix)};
}

std::string BrokerAddress(const MqttUrl& url) {
  const bool ipv6 = url.host.find(':') != std::string::npos;
  return (ipv6 ? "[" + url.host + "]" : url.host) + ":" + std::to_string(url.port);
}

}  // namespace velmarch
