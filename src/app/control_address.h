// Where a phone finds the control page: the addresses this computer has on its networks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmarch {

// "http://ADDRESS:PORT/control" for each IPv4 address of this computer that another device may reach
// (127.0.0.1 when it has none), with "#key=KEY" after it when a key is given; none for port 0, which
// the system picks later.
std::vector<std::string> ControlPageAddresses(std::uint16_t port, const std::string& key);

}  // namespace velmarch
