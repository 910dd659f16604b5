// A wake-up that another thread raises and the publishing thread waits for beside its broker socket.
#pragma once

#include <chrono>

namespace velmarch {

// What one wait found ready on the socket; a Raise only ends the wait.
struct WaitResult {
  bool readable = false;
  bool writable = false;
};

// A pipe on POSIX; on Windows, whose WSAPoll watches sockets only, a connected pair of loopback sockets.
class WakeChannel {
 public:
  // Throws std::system_error when the system cannot make the channel.
  WakeChannel();
  ~WakeChannel();
  WakeChannel(const WakeChannel&) = delete;
  WakeChannel& operator=(const WakeChannel&) = delete;

  // Makes the next or the current Wait return; callable on any thread, never blocks.
  void Raise();
  // Forgets every Raise so far; called by the waiting thread before it looks at what was raised for.
  void Drain();
  // Waits at most timeout for a Raise (when watchRaise), and for socket (a libmosquitto socket, or -1
  // for none) to become readable, or writable when wantWrite. A socket in error counts as readable,
  // so that the reader finds the error.
  WaitResult Wait(bool watchRaise, int socket, bool wantWrite, std::chrono::milliseconds timeout);

 private:
#ifdef _WIN32
  using Handle = unsigned long long;  // SOCKET, without <winsock2.h> in every includer
#else
  using Handle = int;
#endif
  // m_ends[0] is watched and drained, m_ends[1] is written by Raise.
  Handle m_ends[2];
};

}  // namespace velmarch
