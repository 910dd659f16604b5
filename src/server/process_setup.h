// The process-wide preparation every server needs once before its first event base.
#pragma once

namespace velmarch {

// Switches on libevent's thread support, silences its log output and, on POSIX, ignores SIGPIPE.
// Safe to call from any thread any number of times; the work is done once per process.
void PrepareProcessForServers();

}  // namespace velmarch
