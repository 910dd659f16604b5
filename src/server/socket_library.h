// The per-user start-up of the system's socket library that Windows asks for; nothing elsewhere.
#pragma once

namespace velmarch {

// Starts Winsock 2.2 for one user; false when it cannot. Always true where sockets need no start-up.
bool StartSocketLibrary();

// Ends one successful StartSocketLibrary.
void EndSocketLibrary();

}  // namespace velmarch
