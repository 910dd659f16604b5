// The text form of one Server-Sent Events message.
#pragma once

#include <string>
#include <string_view>

namespace velmarch {

// "event: <name>", one "data: " line per line of data, and the blank line that ends the message.
std::string ServerSentEvent(std::string_view name, std::string_view data);

// A comment line that carries nothing but keeps an idle stream open through proxies.
inline constexpr std::string_view kServerSentKeepAlive = ": keep-alive\n\n";

}  // namespace velmarch
