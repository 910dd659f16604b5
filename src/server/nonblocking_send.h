// A write to a socket that does not block, without the event loop's turn in between.
#pragma once

#include <cstddef>
#include <string_view>

#include <event2/util.h>

namespace velmarch {

// Sends as much of bytes as the kernel takes at once on a socket that does not block; the count
// sent, 0 when it takes nothing (its buffer is full, or the connection failed).
std::size_t SendWithoutWaiting(evutil_socket_t socket, std::string_view bytes);

}  // namespace velmarch
