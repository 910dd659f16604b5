// The text form of one Server-Sent Events message.
#pragma once

#include <string>
#include <string_view>

namespace velmarch {

// "event: <name>", "id: <id>" when there is one, one "data: " line per line of data, and the blank
// line that ends the message. The id must hold no line break.
std::string ServerSentEvent(std::string_view name, std::string_view data, std::string_view id = {});

}  // namespace velmarch
