/*
 * Winsock counts its users, so each successful start needs its own end; elsewhere both do nothing.
 */
#include "socket_library.h"

#ifdef _WIN32
#include <winsock2.h>
#endif

namespace velmarch {

bool StartSocketLibrary() {
#ifdef _WIN32
  WSADATA data;
  return WSAStartup(MAKEWORD(2, 2), &data) == 0;
#else
  return true;
#endif
}

void EndSocketLibrary() {
#ifdef _WIN32
  WSACleanup();
#endif
}

}  // namespace velmarch
