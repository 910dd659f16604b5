// A one-call GET and port helpers for tests, on 127.0.0.1 only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace velmarch::test {

// The body of GET path on 127.0.0.1:port; empty when no connection or no complete 200 reply.
std::optional<std::string> GetBody(std::uint16_t port, const std::string& path);

// A port from 20000 to 32767 that is free on 127.0.0.1 at the moment of asking; 0 if none is found.
std::uint16_t FreeLoopbackPort();

// Whether a listening socket can be opened on 127.0.0.1:port, that is, nobody else holds it.
bool PortIsFree(std::uint16_t port);

}  // namespace velmarch::test
