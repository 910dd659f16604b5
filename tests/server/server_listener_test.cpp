// The listening socket: its accepted connections send without delay, and a crowd fits in its queue.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

#include "fake_match.h"
#include "raw_http_client.h"
#include "server_listener.h"
#include "socket_library.h"
#include "test_socket.h"
#include "zq_web_server.h"

#ifdef _WIN32
#include <winsock2.h>
#else
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include "server_end.h"
#endif

namespace velmarch {
namespace {

using test::NativeSocket;

// A listener of this process on a port of the system's choosing, closed at the end of the test.
class OpenedTestListener {
 public:
  OpenedTestListener() : m_started(StartSocketLibrary()), m_listener(OpenServerListener(0)) {}
  ~OpenedTestListener() {
    if (m_listener.socket != kNoSocket) evutil_closesocket(m_listener.socket);
    if (m_started) EndSocketLibrary();
  }
  OpenedTestListener(const OpenedTestListener&) = delete;
  OpenedTestListener& operator=(const OpenedTestListener&) = delete;

  evutil_socket_t Socket() const { return m_listener.socket; }
  std::uint16_t Port() const {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    getsockname(m_listener.socket, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
  }

 private:
  bool m_started;
  OpenedListener m_listener;
};

// The TCP_NODELAY option of a socket: 1 when set, 0 when not, -1 when it cannot be read.
int NoDelayOf(evutil_socket_t socket) {
  int value = 0;
  socklen_t length = sizeof value;
  if (getsockopt(socket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<char*>(&value), &length) != 0) return -1;
  return value != 0 ? 1 : 0;
}

// Waits, a bounded number of times, for the listener to hand over a connection that has arrived.
evutil_socket_t AcceptOne(evutil_socket_t listener) {
  for (int attempt = 0; attempt < 500; ++attempt) {
    const evutil_socket_t accepted = accept(listener, nullptr, nullptr);
    if (accepted != kNoSocket) return accepted;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return kNoSocket;
}

// Without TCP_NODELAY the last piece of every large reply waited some 40 ms for the client's delayed
// acknowledgement; accepted sockets take the option from the listener on Linux and Windows alike.
TEST(ServerListener, AcceptedConnectionsSendWithoutDelay) {
  const OpenedTestListener listener;
  ASSERT_NE(listener.Socket(), kNoSocket);
  const test::RawHttpClient client(listener.Port());
  ASSERT_TRUE(client.Connected());
  const evutil_socket_t accepted = AcceptOne(listener.Socket());
  ASSERT_NE(accepted, kNoSocket);
  EXPECT_EQ(NoDelayOf(accepted), 1);
  evutil_closesocket(accepted);
}

#ifndef _WIN32
// The same seen on the running server's own end of a connection that it has answered.
TEST(ServerListener, TheServersEndOfAnAnsweredConnectionSendsWithoutDelay) {
  test::FakeMatch callback;
  ZqWebServer server;
  ASSERT_TRUE(server.Start(&callback, 0));
  test::RawHttpClient client(server.BoundPort());
  ASSERT_TRUE(client.Send("GET /state HTTP/1.1\r\n\r\n"));
  ASSERT_TRUE(client.ReadResponse());
  const int socket = test::ServerEndOf(client);
  ASSERT_GE(socket, 0);
  EXPECT_EQ(NoDelayOf(socket), 1);
}

// The largest accept queue the system grants, or 0 when it does not say.
int SystemQueueLimit() {
  std::ifstream limit("/proc/sys/net/core/somaxconn");
  int value = 0;
  return limit >> value ? value : 0;
}
#endif

// Whether a connect begun without waiting has completed, waiting at most the milliseconds given.
bool Connects(NativeSocket socket, int milliseconds) {
#ifdef _WIN32
  WSAPOLLFD watch{socket, POLLWRNORM, 0};
  if (WSAPoll(&watch, 1, milliseconds) != 1) return false;
#else
  pollfd watch{socket, POLLOUT, 0};
  if (poll(&watch, 1, milliseconds) != 1) return false;
#endif
  int error = 0;
  socklen_t length = sizeof error;
  return getsockopt(socket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length) == 0 && error == 0;
}

// With a queue of 128, a crowd of subscribers arriving at once waited in SYN retries beyond the
// 129th, about a second each. Nothing is accepted here: every connect completes only if the queue
// holds them all, and those beyond a short queue would stay unanswered for as long as the test waits.
TEST(ServerListener, AThousandConnectionsArrivingAtOnceAllWaitInTheQueue) {
  constexpr int kCrowd = 1000;
#ifndef _WIN32
  if (SystemQueueLimit() != 0 && SystemQueueLimit() < kCrowd + 1) GTEST_SKIP() << "net.core.somaxconn is below 1001";
  rlimit descriptors{};
  getrlimit(RLIMIT_NOFILE, &descriptors);
  if (descriptors.rlim_cur < kCrowd + 100 && descriptors.rlim_max >= kCrowd + 100) {
    descriptors.rlim_cur = kCrowd + 100;
    setrlimit(RLIMIT_NOFILE, &descriptors);
  }
  getrlimit(RLIMIT_NOFILE, &descriptors);
  if (descriptors.rlim_cur < kCrowd + 100) GTEST_SKIP() << "the test may not open 1,100 descriptors";
#endif
  const OpenedTestListener listener;
  ASSERT_NE(listener.Socket(), kNoSocket);
  const sockaddr_in address = test::Loopback(listener.Port());
  std::vector<NativeSocket> crowd;
  for (int i = 0; i < kCrowd; ++i) {
    const NativeSocket socket = test::OpenStreamSocket();
    ASSERT_NE(socket, test::kNoSocket);
    crowd.push_back(socket);
    evutil_make_socket_nonblocking(static_cast<evutil_socket_t>(socket));
    connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  }
  int connected = 0;
  // A generous bound on the whole wait, not a measure of speed: a short queue never lets the rest in.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (const NativeSocket socket : crowd) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    connected += Connects(socket, std::max(0, static_cast<int>(left.count()))) ? 1 : 0;
  }
  EXPECT_EQ(connected, kCrowd);
  for (const NativeSocket socket : crowd) test::CloseSocket(socket);
}

}  // namespace
}  // namespace velmarch
