// Where the control page is announced: the hosts picked from the interfaces' addresses (a computer
// whose name resolves to 127.0.0.1 used to announce only that), and links whose key a phone's page
// reads back unchanged (a key holding +&%#= used to break the link).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "control_address.h"
#include "network_interfaces.h"

namespace velmarch {
namespace {

using Hosts = std::vector<std::string>;

TEST(ControlAddress, HostsAreTheReachableIPv4AddressesOfInterfacesThatAreUp) {
  const struct {
    const char* what;
    std::vector<InterfaceAddress> found;
    Hosts hosts;
  } cases[] = {
      {"nothing found", {}, {"127.0.0.1"}},
      {"loopback only", {{"127.0.0.1", true, true, true}}, {"127.0.0.1"}},
      {"a LAN beside loopback",
       {{"127.0.0.1", true, true, true}, {"192.168.1.20", true, true, false}},
       {"192.168.1.20"}},
      {"two networks in the order found",
       {{"10.0.0.5", true, true, false}, {"192.168.1.20", true, true, false}, {"172.16.0.9", true, true, false}},
       {"10.0.0.5", "192.168.1.20", "172.16.0.9"}},
      {"an interface that is down", {{"10.0.0.5", true, false, false}, {"192.168.1.20", true, true, false}},
       {"192.168.1.20"}},
      {"only interfaces that are down", {{"10.0.0.5", true, false, false}}, {"127.0.0.1"}},
      {"IPv6 is not announced", {{"fe80::1", false, true, false}, {"2001:db8::5", false, true, false}},
       {"127.0.0.1"}},
      {"a 127/8 address on an interface not flagged loopback", {{"127.0.1.1", true, true, false}}, {"127.0.0.1"}},
      {"the same address on two interfaces",
       {{"192.168.1.20", true, true, false}, {"192.168.1.20", true, true, false}},
       {"192.168.1.20"}},
      {"an unnamed or unset address", {{"", true, true, false}, {"0.0.0.0", true, true, false}}, {"127.0.0.1"}},
  };
  for (const auto& c : cases) EXPECT_EQ(ControlPageHosts(c.found), c.hosts) << c.what;
}

TEST(ControlAddress, LinksCarryTheKeySoThatThePageReadsItBackUnchanged) {
  const struct {
    const char* what;
    std::uint16_t port;
    std::string key;
    Hosts links;
  } cases[] = {
      {"no key", 8182, "", {"http://192.168.1.20:8182/control", "http://10.0.0.5:8182/control"}},
      {"a hexadecimal key", 8182, "0a1b2c3d4e5f60718293",
       {"http://192.168.1.20:8182/control#key=0a1b2c3d4e5f60718293", "http://10.0.0.5:8182/control#key=0a1b2c3d4e5f60718293"}},
      {"signs a query or fragment would read otherwise", 8183, "a+b&c%d#e=f/g?h",
       {"http://192.168.1.20:8183/control#key=a%2Bb%26c%25d%23e%3Df%2Fg%3Fh",
        "http://10.0.0.5:8183/control#key=a%2Bb%26c%25d%23e%3Df%2Fg%3Fh"}},
      {"unreserved signs stay", 80, "A-z.0_9~", {"http://192.168.1.20:80/control#key=A-z.0_9~",
                                                 "http://10.0.0.5:80/control#key=A-z.0_9~"}},
      {"port 0 is chosen later: nothing to announce", 0, "key", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ControlPageLinks({"192.168.1.20", "10.0.0.5"}, c.port, c.key), c.links) << c.what;
  }
}

// The system's own list (getifaddrs, GetAdaptersAddresses) read for real: every host it gives is a
// dotted IPv4 address, and there is always one.
TEST(ControlAddress, ThisComputersInterfacesGiveDottedHosts) {
  const Hosts hosts = ControlPageHosts(NetworkInterfaceAddresses());
  ASSERT_FALSE(hosts.empty());
  for (const std::string& host : hosts) {
    EXPECT_EQ(host.find_first_not_of("0123456789."), std::string::npos) << host;
    EXPECT_EQ(std::count(host.begin(), host.end(), '.'), 3) << host;
  }
}

}  // namespace
}  // namespace velmarch
