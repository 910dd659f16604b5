// The text of a Server-Sent Events message.
#include "server_sent_event.h"

#include <gtest/gtest.h>

namespace velmarch {
namespace {

// Messages are compared byte for byte, with empty data and with an optional id, which goes between
// event and data.
TEST(ServerSentEvent, NamesTheEventAndEndsWithABlankLine) {
  EXPECT_EQ(ServerSentEvent("match", "{\"a\":1}"), "event: match\ndata: {\"a\":1}\n\n");
  EXPECT_EQ(ServerSentEvent("match", ""), "event: match\ndata: \n\n");
  EXPECT_EQ(ServerSentEvent("match", "{}", "12"), "event: match\nid: 12\ndata: {}\n\n");
}

TEST(ServerSentEvent, GivesEachLineOfTheDataAFieldOfItsOwn) {
  // "\n", "\r\n" and a lone "\r" each end a line, so the final "\r" leaves an empty fourth data
  // field.
  EXPECT_EQ(ServerSentEvent("match", "{\n\"a\": 1\r\n}\r"), "event: match\ndata: {\ndata: \"a\": 1\ndata: }\ndata: \n\n");
}

}  // namespace
}  // namespace velmarch
