/*
 * Builds the control page's links in two steps: interface addresses are filtered down to hosts,
 * then each host is joined with the port and the encoded key. ControlPageAddresses runs both on
 * the system's interfaces, while the other functions work on their arguments alone.
 */
#include "control_address.h"

#include <algorithm>

#include "network_interfaces.h"

namespace velmarch {

std::vector<std::string> ControlPageHosts(const std::vector<InterfaceAddress>& found) {
  std::vector<std::string> hosts;
  for (const InterfaceAddress& address : found) {
    // Loopback by the interface's flag or by the address: 127.0.0.0/8 never leaves the computer.
    const bool loopback = address.loopback || address.text.starts_with("127.");
    if (!address.ipv4 || !address.up || loopback || address.text.empty() || address.text == "0.0.0.0") continue;
    // A linear search keeps the order in which the system reported the addresses, which sorting
    // would lose.
    if (std::find(hosts.begin(), hosts.end(), address.text) == hosts.end()) hosts.push_back(address.text);
  }
  if (hosts.empty()) hosts.push_back("127.0.0.1");
  return hosts;
}

std::string PercentEncoded(std::string_view text) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  std::string encoded;
  for (const char c : text) {
    // Where char is signed, a byte above 0x7F would be negative and its shifted value no valid
    // index into kDigits.
    const auto byte = static_cast<unsigned char>(c);
    const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                            (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      encoded += c;
    } else {
      encoded += '%';
      // High half first: '+' is 0x2B, so 2 and 11 give "%2B".
      encoded += kDigits[byte >> 4];
      encoded += kDigits[byte & 0xF];
    }
  }
  return encoded;
}

std::vector<std::string> ControlPageLinks(const std::vector<std::string>& hosts, std::uint16_t port,
                                          const std::string& key) {
  std::vector<std::string> links;
  if (port == 0) return links;
  for (const std::string& host : hosts) {
    std::string link = "http://" + host + ":" + std::to_string(port) + "/control";
    // The key travels in the fragment, which browsers do not send with the HTTP request.
    if (!key.empty()) link += "#key=" + PercentEncoded(key);
    links.push_back(std::move(link));
  }
  return links;
}

std::vector<std::string> ControlPageAddresses(std::uint16_t port, const std::string& key) {
  return ControlPageLinks(ControlPageHosts(NetworkInterfaceAddresses()), port, key);
}

}  // namespace velmarch
