// Team names travel as UTF-8 and reach the dialogs as wide text: UTF-32 on Linux, UTF-16 on Windows.
#include <gtest/gtest.h>

#include <string>

#include "json_writing.h"

namespace velmarch {
namespace {

TEST(TextCodec, NamesBeyondAsciiAndBeyondThePlaneGoBothWays) {
  for (const std::string text : {"", "NFR", "\xC3\x85lborg", "\xE2\x82\xAC 5", "Lion \xF0\x9F\xA6\x81"}) {
    EXPECT_EQ(ToUtf8(FromUtf8(text)), text);
  }
  EXPECT_EQ(FromUtf8("\xC3\x85"), L"\u00C5");
  EXPECT_EQ(FromUtf8("\xF0\x9F\xA6\x81"), L"\U0001F981");
}

TEST(TextCodec, MalformedBytesBecomeReplacementCharacters) {
  // A lone continuation byte, a cut sequence, an overlong slash, a surrogate and a lead past U+10FFFF.
  EXPECT_EQ(FromUtf8("a\x80z"), L"a\uFFFDz");
  EXPECT_EQ(FromUtf8("\xE2\x82"), L"\uFFFD\uFFFD");
  EXPECT_EQ(FromUtf8("\xC0\xAF"), L"\uFFFD\uFFFD");
  EXPECT_EQ(FromUtf8("\xED\xA0\x80"), L"\uFFFD\uFFFD\uFFFD");
  EXPECT_EQ(FromUtf8("\xF5\x80\x80\x80"), L"\uFFFD\uFFFD\uFFFD\uFFFD");
}

}  // namespace
}  // namespace velmarch
