// Where the match is published: the broker's address and the topic prefix, read from mqtt://HOST[:PORT]/PREFIX.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "refusal.h"

namespace velmarch {

inline constexpr std::uint16_t kDefaultMqttPort = 1883;

struct MqttUrl {
  // A host name, an IPv4 address, or an IPv6 address without its brackets.
  std::string host;
  std::uint16_t port = kDefaultMqttPort;
  // The topics' common first levels: never empty, no wildcard, no empty level.
  std::string prefix;

  friend bool operator==(const MqttUrl&, const MqttUrl&) = default;
};

// The URL, or the sentence that says what is wrong with it.
Result<MqttUrl> ParseMqttUrl(std::string_view text);

// "HOST:PORT", with brackets around an IPv6 address, for messages.
std::string BrokerAddress(const MqttUrl& url);

}  // namespace velmarch
