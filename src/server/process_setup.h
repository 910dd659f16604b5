// The process-wide preparation every server needs once before its first event base.
#pragma once

#include <cstddef>

namespace velmarch {

// Switches on libevent's thread support, silences its log output and, on POSIX, ignores SIGPIPE and
// raises the open-file limit. Safe to call from any thread any number of times; the work is done
// once per process.
void PrepareProcessForServers();

// Raises the soft limit on open descriptors to the hard limit, so that the server's bounds on
// connections, not the default of 1024 descriptors, decide how many clients it holds. Does nothing
// on Windows, whose sockets are not bound by such a limit.
void RaiseOpenFileLimit();

// The number of descriptors the process may hold open now (its soft limit); the largest size on
// Windows, which sets no such limit on sockets.
std::size_t OpenFileLimit();

// Gives the memory that the process has freed back to the system where the allocator keeps it
// (glibc), as after thousands of subscribers have left; nothing elsewhere.
void ReturnFreedMemory();

}  // namespace velmarch
