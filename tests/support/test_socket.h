// The few socket calls the tests make, alike on POSIX and on Winsock.
#pragma once

#include <cstddef>
#include <cstdint>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#endif

namespace velmarch::test {

#ifdef _WIN32
using NativeSocket = SOCKET;
inline constexpr NativeSocket kNoSocket = INVALID_SOCKET;
#else
using NativeSocket = int;
inline constexpr NativeSocket kNoSocket = -1;
#endif

// Starts Winsock for the test program's own sockets, once, until the program ends; nothing elsewhere.
void StartTestSockets();

// A new IPv4 stream socket, not inherited by child processes; kNoSocket on failure.
NativeSocket OpenStreamSocket();

// Closes the socket; an orderly shutdown unless SetAbortiveClose came first.
void CloseSocket(NativeSocket socket);

// Ends the sending side only (a half-close): the peer reads its end, and replies can still come.
void ShutdownSending(NativeSocket socket);

// Makes the next close reset the connection, as a crashing client would.
void SetAbortiveClose(NativeSocket socket);

// Bounds how long one send or receive may block.
void SetSendAndReceiveWait(NativeSocket socket, int seconds);

// Sends what it can without raising SIGPIPE; the byte count, or -1 on error.
long SendSome(NativeSocket socket, const char* bytes, std::size_t count);

// Receives what has arrived; the byte count, 0 at the peer's close, or -1 on error.
long ReceiveSome(NativeSocket socket, char* bytes, std::size_t count);

// Whether the last failed call was only interrupted by a signal and may be repeated.
bool LastCallWasInterrupted();

// Whether the last failed call met a connection the peer had reset.
bool LastCallMetAReset();

// The address 127.0.0.1:port.
sockaddr_in Loopback(std::uint16_t port);

}  // namespace velmarch::test
