// The Win32 front end's one pair of conversions between the operator logic's UTF-8 and UTF-16.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "utf16_text.h"

namespace velmarch::win32 {
namespace {

TEST(Utf16Text, TextBeyondAsciiAndBeyondThePlaneGoesBothWays) {
  struct Row {
    std::string_view utf8;
    std::wstring_view utf16;
  };
  constexpr Row kRows[] = {{"", L""},
                           {"NFR", L"NFR"},
                           {"Atl\xC3\xA9tico Ib\xC3\xA1\xC3\xB1""ez", L"Atl\u00E9tico Ib\u00E1\u00F1ez"},
                           {"\xE2\x82\xAC 5", L"\u20AC 5"},
                           {"Lion \xF0\x9F\xA6\x81", L"Lion \xD83E\xDD81"}};
  for (const Row& row : kRows) {
    EXPECT_EQ(Utf16(row.utf8), row.utf16) << row.utf8;
    EXPECT_EQ(Utf8(row.utf16), row.utf8) << row.utf8;
  }
}

// What is no UTF-8 is never refused: each bad sequence shows as U+FFFD and what follows survives.
TEST(Utf16Text, MalformedTextBecomesReplacementCharacters) {
  for (const std::string_view bad : {"\x80", "\xE2\x82", "\xC0\xAF", "\xF5\x80\x80\x80"}) {
    const std::wstring wide = Utf16(std::string("a") + std::string(bad) + "z");
    ASSERT_GE(wide.size(), 3u) << bad;
    EXPECT_EQ(wide.front(), L'a');
    EXPECT_EQ(wide.back(), L'z');
    EXPECT_EQ(wide.substr(1, wide.size() - 2).find_first_not_of(L'\uFFFD'), std::wstring::npos) << bad;
  }
  EXPECT_EQ(Utf8(std::wstring(L"a") + L'\xD800' + L"z"), "a\xEF\xBF\xBDz");
}

}  // namespace
}  // namespace velmarch::win32
