#include "server_sent_event.h"

namespace velmarch {

std::string ServerSentEvent(std::string_view name, std::string_view data, std::string_view id) {
  std::string message = "event: ";
  message.append(name);
  message += '\n';
  if (!id.empty()) {
    message += "id: ";
    message.append(id);
    message += '\n';
  }
  // A line break inside the data would end the field early, so each line gets a field of its own;
  // the client joins them again with "\n".
  for (;;) {
    const std::size_t end = data.find_first_of("\r\n");
    message += "data: ";
    message.append(data.substr(0, end));
    message += '\n';
    if (end == std::string_view::npos) break;
    const std::size_t next = data.compare(end, 2, "\r\n") == 0 ? end + 2 : end + 1;
    data.remove_prefix(next);
  }
  message += '\n';
  return message;
}

}  // namespace velmarch
