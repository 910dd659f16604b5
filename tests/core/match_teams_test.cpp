#include "match_teams.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace velmarch {
namespace {

struct NameCase {
  const char* what;
  std::string text;
  std::optional<std::string> refusal;
};

// Names each row by what it shows in test output.
void PrintTo(const NameCase& c, std::ostream* out) { *out << c.what; }

class Names : public ::testing::TestWithParam<NameCase> {};

TEST_P(Names, AreUtf8TextUpToFortyCharacters) {
  const NameCase& c = GetParam();
  EXPECT_EQ(NameRefusal(c.text), c.refusal) << c.what;
}

const std::string kControl = "must be UTF-8 text without control characters";

INSTANTIATE_TEST_SUITE_P(
    Texts, Names,
    ::testing::Values(NameCase{"a plain name", "Northfield Rovers", std::nullopt},
                      NameCase{"markup and quotes stay as typed", "<b>&\"", std::nullopt},
                      NameCase{"forty characters", std::string(40, 'x'), std::nullopt},
                      NameCase{"forty-one characters", std::string(41, 'x'), "must be at most 40 characters long"},
                      NameCase{"forty two-byte characters", [] {
                                 std::string text;
                                 for (int i = 0; i < 40; ++i) text += "\xc3\xb6";
                                 return text;
                               }(),
                               std::nullopt},
                      NameCase{"an emoji", "Rovers \xf0\x9f\x8f\x86", std::nullopt},
                      NameCase{"empty", "", "must not be empty"},
                      NameCase{"a line end", "Rovers\nFC", kControl},
                      NameCase{"a NUL", std::string("Rov\0ers", 7), kControl},
                      NameCase{"DEL", "Rovers\x7f", kControl},
                      NameCase{"a C1 control", "Rovers\xc2\x85", kControl},
                      NameCase{"a lone continuation byte", "Rov\x80rs", kControl},
                      NameCase{"a cut sequence", "Rovers\xc3", kControl},
                      NameCase{"an overlong slash", "\xc0\xaf", kControl},
                      NameCase{"an overlong three-byte form", "\xe0\x80\xaf", kControl},
                      NameCase{"a surrogate", "\xed\xa0\x80", kControl},
                      NameCase{"beyond Unicode", "\xf4\x90\x80\x80", kControl}));

TEST(Colours, AreSixHexDigitsAfterAHash) {
  for (const char* colour : {"#1f4ea8", "#FFFFFF", "#000000"}) EXPECT_TRUE(IsColour(colour)) << colour;
  for (const char* text : {"", "#fff", "1f4ea8", "#1f4ea8 ", "#1f4eag", "red", "#1f4ea80", "url(x)"}) {
    EXPECT_FALSE(IsColour(text)) << text;
  }
}

TEST(Squads, FindAPlayerByNumber) {
  const TeamSetup team{.name = "Rovers", .squad = {{9, "A. Striker"}, {1, "K. Eeper"}}};
  ASSERT_NE(PlayerNumbered(team, 9), nullptr);
  EXPECT_EQ(PlayerNumbered(team, 9)->name, "A. Striker");
  EXPECT_EQ(PlayerNumbered(team, 10), nullptr);
  EXPECT_EQ(TeamKey(1), "home");
  EXPECT_EQ(TeamKey(2), "away");
  EXPECT_TRUE(MatchTeams{}.Empty());
  MatchTeams teams;
  teams.Team(2).colour = "#ffffff";
  EXPECT_FALSE(teams.Empty());
}

}  // namespace
}  // namespace velmarch
