#include "process_setup.h"

#include <event2/event.h>
#include <event2/thread.h>

#include <limits>
#include <mutex>

#ifndef _WIN32
#include <sys/resource.h>

#include <csignal>
#endif

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace velmarch {
namespace {

// The program writes nothing to stderr on its own, so the library's warnings are dropped here.
void DropLibraryMessage(int /*severity*/, const char* /*message*/) {}

}  // namespace

void PrepareProcessForServers() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Locking lets Stop's exit request from the UI thread wake a loop that waits for sockets.
#ifdef _WIN32
    evthread_use_windows_threads();
#else
    evthread_use_pthreads();
    // A client that hangs up mid-reply must cost its connection, not the process.
    std::signal(SIGPIPE, SIG_IGN);
    RaiseOpenFileLimit();
#endif
    event_set_log_callback(&DropLibraryMessage);
  });
}

void RaiseOpenFileLimit() {
#ifndef _WIN32
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) return;
  // Refused only where the hard limit is unlimited but descriptors are not; the limit then stays.
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);
#endif
}

std::size_t OpenFileLimit() {
#ifndef _WIN32
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    return static_cast<std::size_t>(limit.rlim_cur);
  }
#endif
  return std::numeric_limits<std::size_t>::max();
}

void ReturnFreedMemory() {
#ifdef __GLIBC__
  // glibc keeps freed heap pages for later use; thousands of connections leave many behind.
  malloc_trim(0);
#endif
}

}  // namespace velmarch
