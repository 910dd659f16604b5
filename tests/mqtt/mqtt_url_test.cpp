// mqtt://HOST[:PORT]/PREFIX: what is accepted, what it means, and that everything else is refused
// with a reason.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

#include "mqtt_url.h"

namespace velmarch {
namespace {

// Feeds ParseMqttUrl one table of addresses it must accept and one it must refuse, then checks how
// BrokerAddress writes a host and port. An accepted text must give exactly the expected host, port
// and prefix. A refused one must give a sentence that quotes the text and shows the expected form.
// A separate test passes a view into a longer buffer, to catch reading past its end.
struct GoodUrl {
  const char* text;
  MqttUrl url;
};

void PrintTo(const GoodUrl& c, std::ostream* out) { *out << c.text; }

class GoodMqttUrl : public ::testing::TestWithParam<GoodUrl> {};

TEST_P(GoodMqttUrl, GivesHostPortAndPrefix) {
  const Result<MqttUrl> result = ParseMqttUrl(GetParam().text);
  // Asserted, not expected, because the next line dereferences the result.
  ASSERT_TRUE(result) << result.Why().sentence;
  EXPECT_EQ(*result, GetParam().url);
}

// Without a port the result is 1883. The brackets of an IPv6 host are dropped, so [::1] becomes
// ::1. The scheme is matched in either case, while the host keeps its capitals.
INSTANTIATE_TEST_SUITE_P(
    Table, GoodMqttUrl,
    ::testing::Values(GoodUrl{"mqtt://broker.local/stadium", {"broker.local", 1883, "stadium"}},
                      GoodUrl{"mqtt://127.0.0.1:1884/league/2026/match-7", {"127.0.0.1", 1884, "league/2026/match-7"}},
                      GoodUrl{"mqtt://localhost:65535/a", {"localhost", 65535, "a"}},
                      GoodUrl{"mqtt://[::1]/pitch 2", {"::1", 1883, "pitch 2"}},
                      GoodUrl{"mqtt://[fe80::1:2]:8883/x/y", {"fe80::1:2", 8883, "x/y"}},
                      GoodUrl{"MQTT://Broker-1/Spielfeld/Süd", {"Broker-1", 1883, "Spielfeld/Süd"}}));

// The text is a std::string, not a const char*, so that it can carry a NUL byte.
struct BadUrl {
  const char* what;
  std::string text;
};

void PrintTo(const BadUrl& c, std::ostream* out) { *out << c.what; }

class BadMqttUrl : public ::testing::TestWithParam<BadUrl> {};

TEST_P(BadMqttUrl, IsRefusedWithAReason) {
  const Result<MqttUrl> result = ParseMqttUrl(GetParam().text);
  ASSERT_FALSE(result);
  const std::string& error = result.Why().sentence;
  EXPECT_NE(error.find(GetParam().text), std::string::npos) << error;
  EXPECT_NE(error.find("mqtt://HOST[:PORT]/PREFIX"), std::string::npos) << error;
}

// Ports 0 and 65536 lie just outside the accepted range. The NUL case passes its length, 15,
// because a plain literal would end at the NUL after 11 bytes and only repeat the unclosed
// bracket.
INSTANTIATE_TEST_SUITE_P(
    Table, BadMqttUrl,
    ::testing::Values(BadUrl{"empty", ""}, BadUrl{"other scheme", "mqtts://broker/x"},
                      BadUrl{"no scheme", "broker/x"}, BadUrl{"no prefix", "mqtt://broker"},
                      BadUrl{"empty prefix", "mqtt://broker/"}, BadUrl{"no host", "mqtt:///x"},
                      BadUrl{"no host with port", "mqtt://:1883/x"}, BadUrl{"empty port", "mqtt://broker:/x"},
                      BadUrl{"port zero", "mqtt://broker:0/x"}, BadUrl{"port too big", "mqtt://broker:65536/x"},
                      BadUrl{"port with letters", "mqtt://broker:18x3/x"}, BadUrl{"signed port", "mqtt://broker:+1/x"},
                      BadUrl{"single-level wildcard", "mqtt://broker/a/+/b"},
                      BadUrl{"multi-level wildcard", "mqtt://broker/a/#"},
                      BadUrl{"leading empty level", "mqtt://broker//a"},
                      BadUrl{"trailing empty level", "mqtt://broker/a/"},
                      BadUrl{"inner empty level", "mqtt://broker/a//b"},
                      BadUrl{"broker's own topics", "mqtt://broker/$SYS/x"},
                      BadUrl{"query", "mqtt://broker/a?x=1"}, BadUrl{"user name", "mqtt://user@broker/a"},
                      BadUrl{"underscore in host", "mqtt://my_broker/a"}, BadUrl{"empty label", "mqtt://a..b/x"},
                      BadUrl{"unclosed IPv6", "mqtt://[::1/x"}, BadUrl{"not IPv6", "mqtt://[broker]/x"},
                      BadUrl{"IPv6 without brackets", "mqtt://::1/x"},
                      BadUrl{"text after IPv6", "mqtt://[::1]x/y"},
                      BadUrl{"NUL inside the IPv6 brackets", std::string("mqtt://[::1\0]/x", 15)},
                      BadUrl{"control character", "mqtt://broker/a\tb"},
                      BadUrl{"invalid UTF-8", "mqtt://broker/\xff"},
                      BadUrl{"UTF-8 cut short at the end", "mqtt://broker/\xec"}));

TEST(ParseMqttUrl, ReadsNoFurtherThanTheTextItIsGiven) {
  // A UTF-8 sequence cut short by the end of the text, with the bytes that would complete it beyond.
  const std::string_view buffer = "mqtt://broker/\xec\x80\x80";
  // The buffer has 14 bytes up to the last slash and 3 after it; dropping 2 leaves a view of 15
  // that ends in a lone \xec. A parser that looked beyond the view would find a complete character
  // and accept it.
  EXPECT_FALSE(ParseMqttUrl(buffer.substr(0, buffer.size() - 2)));
}

// The host is stored without brackets, so they must be put back: in ::1:1884 the port could not be
// told from the address.
TEST(BrokerAddress, PutsBracketsAroundIpv6Only) {
  EXPECT_EQ(BrokerAddress({"broker.local", 1883, "x"}), "broker.local:1883");
  EXPECT_EQ(BrokerAddress({"::1", 1884, "x"}), "[::1]:1884");
}

}  // namespace
}  // namespace velmarch
