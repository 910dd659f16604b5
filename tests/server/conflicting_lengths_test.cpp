// Which request heads carry two Content-Length headers that differ, and so are refused at once.
#include <gtest/gtest.h>

#include <string>

#include "conflicting_lengths.h"

namespace velmarch {
namespace {

// Feeds raw request bytes from a table to HasConflictingLengths and checks the text
// ConflictingLengthsReply returns, with no socket or server involved. Each row pairs the bytes
// with the expected verdict and a label that is printed when the row fails.
struct LengthsCase {
  const char* what;
  std::string bytes;
  bool conflicting;
};

TEST(ConflictingLengths, OnlyACompleteHeadWithTwoDifferentValues) {
  const LengthsCase cases[] = {
      {"two values", "POST /x HTTP/1.1\r\nContent-Length: 10\r\nContent-Length: 5\r\n\r\n", true},
      {"the second of three differs", "POST /x HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n", true},
      {"other headers between", "PUT /x HTTP/1.0\r\ncontent-length: 3\r\nHost: a\r\nContent-length:4\r\n\r\nabc", true},
      {"equal values, spaced apart", "POST /x HTTP/1.1\r\nContent-Length: 3\r\nContent-Length:  3 \r\n\r\n", false},
      {"one length", "POST /x HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc", false},
      {"head not all in yet", "POST /x HTTP/1.1\r\nContent-Length: 10\r\nContent-Length: 5\r\n", false},
      {"a body that reads like headers", "Content-Length: 10\r\nContent-Length: 5\r\n\r\n", false},
      {"lengths after the head, in the body", "POST /x HTTP/1.1\r\nContent-Length: 40\r\n\r\nContent-Length: 1\r\n", false},
      {"a name that only begins alike", "POST /x HTTP/1.1\r\nContent-Length: 1\r\nContent-Length-X: 2\r\n\r\n", false},
  };
  // EXPECT_EQ lets the remaining rows run after a failure. Values are compared without the spaces
  // around them, so "3" and " 3 " agree, and no row is true before the blank line that ends the
  // head.
  for (const LengthsCase& c : cases) EXPECT_EQ(HasConflictingLengths(c.bytes), c.conflicting) << c.what;
}

TEST(ConflictingLengths, TheReplyIsAWhole400ThatCloses) {
  const std::string reply = ConflictingLengthsReply();
  EXPECT_TRUE(reply.starts_with("HTTP/1.1 400 Bad Request\r\n"));
  EXPECT_NE(reply.find("\r\nConnection: close\r\n"), std::string::npos);
  // The body begins four bytes after the start of the blank line. The length declared in the head
  // must equal what is left from there, so rewording the body under a fixed length fails here.
  const auto body = reply.find("\r\n\r\n") + 4;
  EXPECT_NE(reply.find("\r\nContent-Length: " + std::to_string(reply.size() - body) + "\r\n"), std::string::npos);
}

}  // namespace
}  // namespace velmarch
