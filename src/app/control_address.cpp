#include "control_address.h"

#include <algorithm>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#endif

namespace velmarch {
namespace {

// The dotted text of an IPv4 address.
std::string Dotted(const in_addr& address) {
  char text[INET_ADDRSTRLEN] = "";
  return inet_ntop(AF_INET, &address, text, sizeof text) != nullptr ? std::string(text) : std::string();
}

bool IsLoopback(const in_addr& address) { return (ntohl(address.s_addr) >> 24) == 127; }

#ifdef _WIN32

// The addresses the computer's own name resolves to, which Windows answers from its adapters.
std::vector<std::string> NetworkAddresses() {
  std::vector<std::string> found;
  char name[256] = "";
  if (gethostname(name, sizeof name) != 0) return found;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  addrinfo* results = nullptr;
  if (getaddrinfo(name, nullptr, &hints, &results) != 0) return found;
  for (const addrinfo* result = results; result != nullptr; result = result->ai_next) {
    const in_addr& address = reinterpret_cast<const sockaddr_in*>(result->ai_addr)->sin_addr;
    if (!IsLoopback(address)) found.push_back(Dotted(address));
  }
  freeaddrinfo(results);
  return found;
}

#else

// The IPv4 addresses of the interfaces that are up.
std::vector<std::string> NetworkAddresses() {
  std::vector<std::string> found;
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) return found;
  for (const ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next) {
    if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
    const in_addr& address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr;
    if (!IsLoopback(address)) found.push_back(Dotted(address));
  }
  freeifaddrs(interfaces);
  return found;
}

#endif

}  // namespace

std::vector<std::string> ControlPageAddresses(std::uint16_t port, const std::string& key) {
  std::vector<std::string> hosts = NetworkAddresses();
  std::erase(hosts, std::string());
  std::sort(hosts.begin(), hosts.end());
  hosts.erase(std::unique(hosts.begin(), hosts.end()), hosts.end());
  if (hosts.empty()) hosts.push_back("127.0.0.1");
  std::vector<std::string> addresses;
  if (port == 0) return addresses;
  for (const std::string& host : hosts) {
    std::string address = "http://" + host + ":" + std::to_string(port) + "/control";
    if (!key.empty()) address += "#key=" + key;
    addresses.push_back(std::move(address));
  }
  return addresses;
}

}  // namespace velmarch
