// Opens many connections to a loopback port and holds them open, idle, for a while.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

// Usage: idle_connections port count seconds; prints how many connections it holds, then exits after
// the given time, closing them all.
int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s port count seconds\n", argv[0]);
    return 2;
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(std::atoi(argv[1])));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const int count = std::atoi(argv[2]);
  std::vector<int> sockets;
  for (int i = 0; i < count; ++i) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) break;
    if (connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      close(s);
      break;
    }
    sockets.push_back(s);
  }
  std::printf("%zu\n", sockets.size());
  std::fflush(stdout);
  sleep(static_cast<unsigned>(std::atoi(argv[3])));
  for (const int s : sockets) close(s);
  return 0;
}
