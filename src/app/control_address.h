// Where a phone finds the control page: the addresses this computer has on its networks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmarch {

// One address of one of this computer's network interfaces, as the system reports it.
struct InterfaceAddress {
  std::string text;
  bool ipv4 = true;
  bool up = true;
  bool loopback = false;
};

// The hosts another device may reach the control page at: the IPv4 addresses of interfaces that are
// up and not loopback, in the order found and without repeats; 127.0.0.1 when there is none.
std::vector<std::string> ControlPageHosts(const std::vector<InterfaceAddress>& found);

// text with every character but letters, digits and -._~ percent-encoded, so that a link's query or
// fragment gives it back unchanged (a '+' would read as a space, a '&' or '#' would end it).
std::string PercentEncoded(std::string_view text);

// "http://HOST:PORT/control" for each host, with "#key=KEY" (encoded) after it when a key is given;
// none for port 0, which the system picks later.
std::vector<std::string> ControlPageLinks(const std::vector<std::string>& hosts, std::uint16_t port,
                                          const std::string& key);

// The links for this computer's own network interfaces.
std::vector<std::string> ControlPageAddresses(std::uint16_t port, const std::string& key);

}  // namespace velmarch
