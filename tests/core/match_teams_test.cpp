/*
 * Checks the rules for what a team is set up with: names, colours and squad numbers. CheckName
 * judges a newly given name and answers with a refusal sentence, while RestoredName takes a name
 * from an older journal, repairs what it can and is more lenient about blanks. Both share the
 * 40-character limit and the demand for well-formed UTF-8. The byte escapes in the tables spell
 * out single code points, many of them invisible, so each row says in words what it holds.
 */
#include "match_teams.h"

#include "refusal_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace velmarch {
namespace {

struct NameCase {
  const char* what;
  std::string text;
  // None when the name is taken, which the test compares as an empty sentence.
  std::optional<std::string> refusal;
};

// Names each row by what it shows in test output.
void PrintTo(const NameCase& c, std::ostream* out) { *out << c.what; }

class Names : public ::testing::TestWithParam<NameCase> {};

TEST_P(Names, AreUtf8TextUpToFortyCharacters) {
  const NameCase& c = GetParam();
  EXPECT_EQ(SentenceOf(CheckName(c.text)), c.refusal.value_or("")) << c.what;
}

// Malformed UTF-8 and control characters share this one sentence. It also covers the line
// separator U+2028, which Unicode does not class as a control character.
const std::string kControl = "must be UTF-8 text without control characters";
// Not only spaces count as blank: a name of nothing but a zero-width space or a byte order mark
// gets this too.
const std::string kBlank = "must not be blank";
// Takes precedence over the blank sentence: a left-to-right mark between two spaces is refused
// with this one.
const std::string kBidi = "must not hold a bidirectional control character";

// The limit counts characters, not bytes. The NUL row passes its length of 7, as without it the
// string would end at "Rov" and be a valid name. Malformed rows cover a sequence cut off at the
// end of the text, overlong forms, a surrogate and U+110000, one past the last code point. Spaces
// of various kinds are fine at either end once something visible is there, and a zero-width joiner
// is allowed because emoji are built with it. Literals are split where a following letter such as
// F would be read as part of the hex escape.
INSTANTIATE_TEST_SUITE_P(
    Texts, Names,
    ::testing::Values(NameCase{"a plain name", "Northfield Rovers", std::nullopt},
                      NameCase{"markup and quotes stay as typed", "<b>&\"", std::nullopt},
                      NameCase{"forty characters", std::string(40, 'x'), std::nullopt},
                      NameCase{"forty-one characters", std::string(41, 'x'), "must be at most 40 characters long"},
                      NameCase{"forty two-byte characters", [] {
                                 std::string text;
                                 // Two bytes for one character, so the text is 80 bytes long and
                                 // still within the limit.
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
                      NameCase{"beyond Unicode", "\xf4\x90\x80\x80", kControl},
                      NameCase{"a line separator", "Rovers\xe2\x80\xa8" "FC", kControl},
                      NameCase{"spaces inside", "\xc2\xa0R. \xe3\x80\x80" "Ib\xc3\xa1\xc3\xb1" "ez ", std::nullopt},
                      NameCase{"a zero-width joiner in an emoji", "\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9",
                               std::nullopt},
                      NameCase{"Arabic, right to left without controls", "\xd8\xb1\xd9\x8a\xd8\xa7\xd9\x84", std::nullopt}));

// Names that show nothing, or show other text than they hold, on air.
INSTANTIATE_TEST_SUITE_P(
    Unseen, Names,
    ::testing::Values(NameCase{"ASCII spaces", "   ", kBlank}, NameCase{"a no-break space", "\xc2\xa0", kBlank},
                      NameCase{"an en quad and a hair space", "\xe2\x80\x80\xe2\x80\x8a", kBlank},
                      NameCase{"an ideographic space", "\xe3\x80\x80", kBlank},
                      NameCase{"a byte order mark", "\xef\xbb\xbf", kBlank},
                      NameCase{"a zero-width space", "\xe2\x80\x8b", kBlank},
                      NameCase{"a narrow no-break and an Ogham space", "\xe2\x80\xaf\xe1\x9a\x80", kBlank},
                      NameCase{"right-to-left override", "\xe2\x80\xae" "regnirts", kBidi},
                      NameCase{"left-to-right embedding", "Rovers\xe2\x80\xaa", kBidi},
                      NameCase{"pop directional formatting", "\xe2\x80\xac" "Rovers", kBidi},
                      NameCase{"right-to-left isolate", "A\xe2\x81\xa7" "B", kBidi},
                      NameCase{"pop directional isolate", "A\xe2\x81\xa9", kBidi},
                      NameCase{"right-to-left mark", "A\xe2\x80\x8f", kBidi},
                      NameCase{"Arabic letter mark", "\xd8\x9c" "A", kBidi},
                      NameCase{"blank and a bidirectional control", " \xe2\x80\x8e ", kBidi}));

// A name from a journal of an earlier release: what it is restored as, or why it cannot be.
struct RestoredCase {
  const char* what;
  std::string text;
  // Either the name as restored or the refusal, so a single comparison per row covers both
  // outcomes.
  Result<std::string> restored;
};

TEST(RestoredName, DropsBidirectionalControlsAndKeepsBlankNamesAsEarlierReleasesTookThem) {
  // Directional controls are dropped before the length and emptiness are judged: 40 letters and a
  // mark are 41 characters, but 40 remain and the name is kept, while a name of two marks ends up
  // empty and is refused. Two no-break spaces come back unchanged, though CheckName would refuse
  // them as blank. Malformed text and line feeds are not repaired.
  const RestoredCase cases[] = {
      {"a plain name", "Northfield Rovers", std::string("Northfield Rovers")},
      {"overrides and isolates dropped", "\xe2\x80\xae" "regnirts\xe2\x81\xa6 FC\xe2\x81\xa9", std::string("regnirts FC")},
      {"a blank name kept", "\xc2\xa0\xc2\xa0", std::string("\xc2\xa0\xc2\xa0")},
      {"forty characters once a mark is dropped", std::string(40, 'x') + "\xe2\x80\x8f", std::string(40, 'x')},
      {"nothing left once the controls are dropped", "\xe2\x80\x8e\xe2\x80\x8f", Refusal{"must not be empty"}},
      {"not UTF-8", "\xc3(", Refusal{kControl}},
      {"a line feed", "Rov\ners", Refusal{kControl}},
      {"forty-one characters", std::string(41, 'x'), Refusal{"must be at most 40 characters long"}},
  };
  for (const RestoredCase& c : cases) EXPECT_EQ(RestoredName(c.text), c.restored) << c.what;
}

TEST(Colours, AreSixHexDigitsAfterAHash) {
  for (const char* colour : {"#1f4ea8", "#FFFFFF", "#000000"}) EXPECT_TRUE(IsColour(colour)) << colour;
  // Near misses, each breaking the form in its own way: "#1f4eag" has the right length but g is no
  // hex digit, and "#1f4ea8 " is right but for the space at its end. CSS forms such as "#fff",
  // "red" and "url(x)" are refused as well.
  for (const char* text : {"", "#fff", "1f4ea8", "#1f4ea8 ", "#1f4eag", "red", "#1f4ea80", "url(x)"}) {
    EXPECT_FALSE(IsColour(text)) << text;
  }
}

TEST(Squads, FindAPlayerByNumber) {
  // Number 9 stands first and 1 second, so a lookup by position instead of by number would fail.
  const TeamSetup team{.name = "Rovers", .squad = {{9, "A. Striker"}, {1, "K. Eeper"}}};
  // Stops the test before the next line would read through a null pointer, which is the answer for
  // a number not in the squad.
  ASSERT_NE(PlayerNumbered(team, 9), nullptr);
  EXPECT_EQ(PlayerNumbered(team, 9)->name, "A. Striker");
  EXPECT_EQ(PlayerNumbered(team, 10), nullptr);
  EXPECT_EQ(TeamKey(1), "home");
  EXPECT_EQ(TeamKey(2), "away");
  EXPECT_TRUE(MatchTeams{}.Empty());
  MatchTeams teams;
  // A colour alone, and for the away team only, is enough for the teams to count as set up.
  teams.Team(2).colour = "#ffffff";
  EXPECT_FALSE(teams.Empty());
}

}  // namespace
}  // namespace velmarch
