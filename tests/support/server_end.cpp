/*
 * Recognises the server's descriptor by its port pair: it reads the client socket's two ports,
 * then walks this process's open descriptors in /proc/self/fd until one shows the same two
 * swapped.
 */
#include "server_end.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace velmarch::test {
namespace {

// The local and the remote port of a connected IPv4 socket; zeros when it is not one.
std::pair<std::uint16_t, std::uint16_t> Ports(int socket) {
  sockaddr_in local{};
  sockaddr_in remote{};
  socklen_t length = sizeof local;
  if (getsockname(socket, reinterpret_cast<sockaddr*>(&local), &length) != 0 || local.sin_family != AF_INET) {
    return {0, 0};
  }
  length = sizeof remote;
  if (getpeername(socket, reinterpret_cast<sockaddr*>(&remote), &length) != 0) return {0, 0};
  return {ntohs(local.sin_port), ntohs(remote.sin_port)};
}

}  // namespace

int ServerEndOf(const RawHttpClient& client) {
  const auto [clientPort, serverPort] = Ports(client.NativeHandle());
  // Ports gives 0, 0 for whatever is not a connected IPv4 socket, so without this check an
  // unconnected client would match the first ordinary file.
  if (clientPort == 0) return -1;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
    const int candidate = std::atoi(entry.path().filename().c_str());
    if (candidate == client.NativeHandle()) continue;
    const auto [local, remote] = Ports(candidate);
    // With the client on port 50000 and the server on 8182, the server's end reads 8182, 50000.
    if (local == serverPort && remote == clientPort) return candidate;
  }
  return -1;
}

}  // namespace velmarch::test
