// The addresses of this computer's network interfaces, read from the system (not from its host
// name, which may resolve to 127.0.0.1 only).
#pragma once

#include <vector>

#include "control_address.h"

namespace velmarch {

// Every IPv4 address of every interface, with whether its interface is up and a loopback one;
// none when the system cannot list them.
std::vector<InterfaceAddress> NetworkInterfaceAddresses();

}  // namespace velmarch
