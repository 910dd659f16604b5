#include "wake_channel.h"

#ifdef _WIN32
#include <winsock2.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <thread>

namespace velmarch {
namespace {

#ifdef _WIN32
static_assert(sizeof(SOCKET) == sizeof(unsigned long long));
using PollEntry = WSAPOLLFD;
using Descriptor = SOCKET;

// Waits on the entries as poll does.
int PollEntries(PollEntry* entries, unsigned count, int milliseconds) {
  return WSAPoll(entries, count, milliseconds);
}

// Winsock's own error, as a system_error.
std::system_error SocketError(const char* what) {
  return std::system_error(WSAGetLastError(), std::system_category(), what);
}

// Makes a socket's calls return at once instead of waiting.
bool MakeNonBlocking(SOCKET socket) {
  u_long on = 1;
  return ioctlsocket(socket, FIONBIO, &on) == 0;
}

// A listener on 127.0.0.1 with a port of the system's choosing, or INVALID_SOCKET.
SOCKET LoopbackListener(sockaddr_in& address) {
  const SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (listener == INVALID_SOCKET) return listener;
  address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int length = sizeof address;
  if (bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(listener, 1) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    closesocket(listener);
    return INVALID_SOCKET;
  }
  return listener;
}

// Two connected loopback sockets, both non-blocking: Windows has no socketpair.
bool ConnectedPair(SOCKET ends[2]) {
  sockaddr_in address;
  const SOCKET listener = LoopbackListener(address);
  if (listener == INVALID_SOCKET) return false;
  ends[1] = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  bool connected = ends[1] != INVALID_SOCKET &&
                   connect(ends[1], reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ends[0] = connected ? accept(listener, nullptr, nullptr) : INVALID_SOCKET;
  closesocket(listener);
  // Nothing else may have taken the connection: the accepted end must be the writer's peer.
  sockaddr_in peer{};
  sockaddr_in writer{};
  int peerLength = sizeof peer;
  int writerLength = sizeof writer;
  connected = ends[0] != INVALID_SOCKET &&
              getpeername(ends[0], reinterpret_cast<sockaddr*>(&peer), &peerLength) == 0 &&
              getsockname(ends[1], reinterpret_cast<sockaddr*>(&writer), &writerLength) == 0 &&
              peer.sin_port == writer.sin_port && MakeNonBlocking(ends[0]) && MakeNonBlocking(ends[1]);
  if (connected) return true;
  for (int i = 0; i < 2; ++i) {
    if (ends[i] != INVALID_SOCKET) closesocket(ends[i]);
  }
  return false;
}
#else
using PollEntry = pollfd;
using Descriptor = int;

// Waits on the entries as poll does.
int PollEntries(PollEntry* entries, unsigned count, int milliseconds) {
  return ::poll(entries, count, milliseconds);
}
#endif

}  // namespace

#ifdef _WIN32
WakeChannel::WakeChannel() {
  // Balanced in the destructor: the channel needs Winsock for as long as it lives, whoever else uses it.
  WSADATA data;
  if (const int result = WSAStartup(MAKEWORD(2, 2), &data); result != 0) {
    throw std::system_error(result, std::system_category(), "WSAStartup");
  }
  SOCKET ends[2] = {INVALID_SOCKET, INVALID_SOCKET};
  if (!ConnectedPair(ends)) {
    const std::system_error error = SocketError("wake socket pair");
    WSACleanup();
    throw error;
  }
  m_ends[0] = ends[0];
  m_ends[1] = ends[1];
}

WakeChannel::~WakeChannel() {
  closesocket(m_ends[0]);
  closesocket(m_ends[1]);
  WSACleanup();
}

void WakeChannel::Raise() {
  // A full buffer already means "raised": a send that would wait is simply dropped.
  const char byte = 0;
  send(m_ends[1], &byte, 1, 0);
}

void WakeChannel::Drain() {
  char buffer[64];
  while (recv(m_ends[0], buffer, sizeof buffer, 0) > 0) {
  }
}
#else
WakeChannel::WakeChannel() {
  // Non-blocking at both ends: a full pipe already means "raised", and the reader drains it all.
  if (::pipe2(m_ends, O_CLOEXEC | O_NONBLOCK) != 0) throw std::system_error(errno, std::generic_category(), "pipe2");
}

WakeChannel::~WakeChannel() {
  ::close(m_ends[0]);
  ::close(m_ends[1]);
}

void WakeChannel::Raise() {
  const char byte = 0;
  [[maybe_unused]] const ssize_t written = ::write(m_ends[1], &byte, 1);
}

void WakeChannel::Drain() {
  char buffer[64];
  while (::read(m_ends[0], buffer, sizeof buffer) > 0) {
  }
}
#endif

WaitResult WakeChannel::Wait(bool watchRaise, int socket, bool wantWrite, std::chrono::milliseconds timeout) {
  PollEntry watched[2]{};
  unsigned count = 0;
  PollEntry* socketEntry = nullptr;
  if (watchRaise) {
    watched[count].fd = static_cast<Descriptor>(m_ends[0]);
    watched[count++].events = POLLIN;
  }
  if (socket >= 0) {
    socketEntry = &watched[count++];
    socketEntry->fd = static_cast<Descriptor>(socket);
    socketEntry->events = static_cast<short>(POLLIN | (wantWrite ? POLLOUT : 0));
  }
  // Nothing to watch is a plain sleep: WSAPoll refuses an empty set.
  const auto wait = std::max(timeout, std::chrono::milliseconds(0));
  if (count == 0) {
    std::this_thread::sleep_for(wait);
  } else {
    PollEntries(watched, count, static_cast<int>(wait.count()));
  }
  WaitResult result;
  if (socketEntry != nullptr) {
    result.readable = (socketEntry->revents & (POLLIN | POLLERR | POLLHUP)) != 0;
    result.writable = (socketEntry->revents & POLLOUT) != 0;
  }
  return result;
}

}  // namespace velmarch
