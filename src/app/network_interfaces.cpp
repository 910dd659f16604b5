/*
 * Lists the computer's IPv4 addresses with the state of the interface each belongs to. The
 * preprocessor picks one of two definitions of the same function, built on GetAdaptersAddresses
 * for Windows and on getifaddrs elsewhere. Both walk a linked list from the system, skip entries
 * of other families and copy the rest out as text. A failed query gives an empty vector, which a
 * caller can't tell from a computer without addresses.
 */
#include "network_interfaces.h"

#include <string>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>
#else
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#endif

namespace velmarch {
namespace {

// The dotted text of an IPv4 address; empty when it cannot be written.
std::string Dotted(const sockaddr* address) {
  char text[INET_ADDRSTRLEN] = "";
  // The cast holds only for an AF_INET address, so both callers check sa_family first.
  const in_addr& ipv4 = reinterpret_cast<const sockaddr_in*>(address)->sin_addr;
  return inet_ntop(AF_INET, &ipv4, text, sizeof text) != nullptr ? std::string(text) : std::string();
}

}  // namespace

#ifdef _WIN32

std::vector<InterfaceAddress> NetworkInterfaceAddresses() {
  std::vector<InterfaceAddress> found;
  constexpr ULONG kFlags = GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER;
  // The list can grow between the call that sizes it and the one that fills it: a few tries.
  std::vector<IP_ADAPTER_ADDRESSES> buffer(16);
  ULONG size = 0;
  ULONG result = ERROR_BUFFER_OVERFLOW;
  for (int attempt = 0; attempt < 4 && result == ERROR_BUFFER_OVERFLOW; ++attempt) {
    size = static_cast<ULONG>(buffer.size() * sizeof(IP_ADAPTER_ADDRESSES));
    result = GetAdaptersAddresses(AF_INET, kFlags, nullptr, buffer.data(), &size);
    // size now holds the bytes needed. The division rounds down and the 1 covers the remainder: a
    // need of 16.5 elements gives 17.
    if (result == ERROR_BUFFER_OVERFLOW) buffer.resize(size / sizeof(IP_ADAPTER_ADDRESSES) + 1);
  }
  // Also reached when the list still did not fit after the fourth try.
  if (result != NO_ERROR) return found;
  // The adapters and their addresses lie inside buffer, which must stay untouched until the walk
  // ends.
  for (const IP_ADAPTER_ADDRESSES* adapter = buffer.data(); adapter != nullptr; adapter = adapter->Next) {
    for (const IP_ADAPTER_UNICAST_ADDRESS* unicast = adapter->FirstUnicastAddress; unicast != nullptr;
         unicast = unicast->Next) {
      const sockaddr* address = unicast->Address.lpSockaddr;
      if (address == nullptr || address->sa_family != AF_INET) continue;
      found.push_back({Dotted(address), true, adapter->OperStatus == IfOperStatusUp,
                       adapter->IfType == IF_TYPE_SOFTWARE_LOOPBACK});
    }
  }
  return found;
}

#else

std::vector<InterfaceAddress> NetworkInterfaceAddresses() {
  std::vector<InterfaceAddress> found;
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) return found;
  for (const ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next) {
    // An interface without an address has a null ifa_addr, so that test must come first.
    if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
    // Up and running: configured on and with a link, as Windows' operational status.
    const bool up = (entry->ifa_flags & IFF_UP) != 0 && (entry->ifa_flags & IFF_RUNNING) != 0;
    found.push_back({Dotted(entry->ifa_addr), true, up,
                     (entry->ifa_flags & IFF_LOOPBACK) != 0});
  }
  freeifaddrs(interfaces);
  return found;
}

#endif

}  // namespace velmarch
