// The text form of one Server-Sent Events message.
#pragma once

#include <string>
#include <string_view>

namespace velmarch {

// "event: <name>", one "data: " line per line of data, and the blank line that ends the message.
std::string ServerSentEvent(std::string_view name, std::string_view data);

}  // namespace velmarch
