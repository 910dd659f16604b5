/*
 * Hides the differences between Winsock and POSIX behind plain functions on a native socket
 * handle. Nothing is retried here: a caller that gets -1 from a send or receive asks for the
 * reason at once and on the same thread, before another call replaces the error code. Waits and
 * the abortive close are options, so they must be set before the call they are meant to affect.
 */
#include "test_socket.h"

#include <cerrno>
#include <mutex>

#ifndef _WIN32
#include <sys/time.h>
#include <unistd.h>
#endif

namespace velmarch::test {

void StartTestSockets() {
#ifdef _WIN32
  static std::once_flag once;
  std::call_once(once, [] {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
  });
#endif
}

NativeSocket OpenStreamSocket() {
  // Winsock refuses to create a socket before WSAStartup has run, so opening one starts it;
  // repeated calls cost nothing.
  StartTestSockets();
#ifdef _WIN32
  return WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
#else
  return ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
#endif
}

void CloseSocket(NativeSocket socket) {
#ifdef _WIN32
  closesocket(socket);
#else
  ::close(socket);
#endif
}

void ShutdownSending(NativeSocket socket) {
#ifdef _WIN32
  shutdown(socket, SD_SEND);
#else
  shutdown(socket, SHUT_WR);
#endif
}

void SetAbortiveClose(NativeSocket socket) {
  // Linger switched on with a time of zero: close then drops unsent data and sends a reset in
  // place of the usual FIN.
  const linger abortive{1, 0};
  setsockopt(socket, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&abortive), sizeof abortive);
}

void SetSendAndReceiveWait(NativeSocket socket, int seconds) {
#ifdef _WIN32
  // Winsock takes the wait as a DWORD of milliseconds.
  const DWORD wait = static_cast<DWORD>(seconds) * 1000;
#else
  const timeval wait{seconds, 0};
#endif
  setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&wait), sizeof wait);
  setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&wait), sizeof wait);
}

long SendSome(NativeSocket socket, const char* bytes, std::size_t count) {
#ifdef _WIN32
  return ::send(socket, bytes, static_cast<int>(count), 0);
#else
  return static_cast<long>(::send(socket, bytes, count, MSG_NOSIGNAL));
#endif
}

long ReceiveSome(NativeSocket socket, char* bytes, std::size_t count) {
#ifdef _WIN32
  return ::recv(socket, bytes, static_cast<int>(count), 0);
#else
  return static_cast<long>(::recv(socket, bytes, count, 0));
#endif
}

bool LastCallWasInterrupted() {
#ifdef _WIN32
  return WSAGetLastError() == WSAEINTR;
#else
  return errno == EINTR;
#endif
}

bool LastCallMetAReset() {
#ifdef _WIN32
  return WSAGetLastError() == WSAECONNRESET;
#else
  return errno == ECONNRESET;
#endif
}

sockaddr_in Loopback(std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

}  // namespace velmarch::test
