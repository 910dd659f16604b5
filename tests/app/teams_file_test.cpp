// The --teams file: a good file gives both teams with their squads, and every other text is refused
// with the line it goes wrong on and a reason that never repeats what the file holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "refusal_text.h"
#include "scratch_folder.h"
#include "teams_file.h"

namespace velmarch::test {
namespace {

// A good file, one line an element, so that each refusal below names its line.
const std::vector<std::string> kGoodLines{
    "{",                                                        // 1
    "  \"home\": {",                                            // 2
    "    \"name\": \"Northfield Rovers\",",                     // 3
    "    \"short\": \"NFR\",",                                  // 4
    "    \"colour\": \"#1f4ea8\",",                             // 5
    "    \"textColour\": \"#FFFFFF\",",                         // 6
    "    \"squad\": [",                                         // 7
    "      {\"number\": 9, \"name\": \"A. Striker\"},",         // 8
    "      {\"name\": \"G. Keeper\", \"number\": 1}",           // 9
    "    ]",                                                    // 10
    "  },",                                                     // 11
    "  \"away\": {\"name\": \"<b>&\\\"\", \"short\": \"\\u00c5SK\"}",  // 12
    "}"};                                                       // 13

// The good file with its lines joined by end, and line number (from 1) replaced by text.
std::string GoodWith(std::size_t line = 0, const std::string& text = {}, const std::string& end = "\n") {
  std::string file;
  for (std::size_t i = 0; i < kGoodLines.size(); ++i) file += (i + 1 == line ? text : kGoodLines[i]) + end;
  return file;
}

TEST(ReadTeamsText, TakesBothTeamsWithTheirSquadsInTheFilesOrder) {
  MatchTeams expected;
  expected.Team(1) = {"Northfield Rovers", "NFR", "#1f4ea8", "#FFFFFF", {{9, "A. Striker"}, {1, "G. Keeper"}}};
  expected.Team(2) = {"<b>&\"", "\xc3\x85SK", "", "", {}};
  // The same teams must come from plain line ends, from Windows line ends and from a text that
  // starts with a UTF-8 byte order mark.
  for (const std::string& text : {GoodWith(), GoodWith(0, {}, "\r\n"), "\xef\xbb\xbf" + GoodWith()}) {
    const TeamsReading reading = ReadTeamsText(text);
    EXPECT_EQ(reading.reason, "");
    EXPECT_EQ(reading.teams, expected);
  }
}

// The largest squad a team may list, each player named by the longest name.
std::string LargestSquadFile() {
  std::string squad;
  for (int number = 1; number <= static_cast<int>(MatchTeams::kLargestSquad); ++number) {
    // The comma goes before each player but the first, because JSON takes none after the last. The
    // parentheses on the right make that side a std::string first; without them two plain
    // character pointers would be added, which does not compile.
    squad += (number > 1 ? ", " : "") + ("{\"number\": " + std::to_string(number) + ", \"name\": \"" +
                                         std::string(MatchTeams::kLongestName, 'x') + "\"}");
  }
  return "{\"away\": {\"name\": \"B\", \"textColour\": \"#000000\"}, \"home\": {\"squad\": [" + squad +
         "], \"name\": \"A \\\\ \\\"\"}}";
}

// The parameter is the whole text of a teams file, which must be one the reader takes.
class TeamsRoundTrip : public ::testing::TestWithParam<std::string> {};

// What the reader takes, the writer gives back as a file that reads as the same teams.
TEST_P(TeamsRoundTrip, ReadWriteReadGivesTheSameTeams) {
  const TeamsReading first = ReadTeamsText(GetParam());
  // This has to be an ASSERT, as the next line dereferences the teams; the reason is shown when
  // the text was refused.
  ASSERT_TRUE(first.teams) << first.reason;
  const std::string written = TeamsFileText(*first.teams);
  const TeamsReading again = ReadTeamsText(written);
  ASSERT_TRUE(again.teams) << again.reason << "\n" << written;
  EXPECT_EQ(again.teams, first.teams);
  // The written text may differ from the parameter in layout, line ends or member order, so it is
  // compared with a second writing instead: writing what was read back must change nothing.
  EXPECT_EQ(TeamsFileText(*again.teams), written);
}

// The rows cover escapes and optional members, Windows line ends, teams with nothing but a name,
// and a squad at both limits.
INSTANTIATE_TEST_SUITE_P(Files, TeamsRoundTrip,
                         ::testing::Values(GoodWith(), GoodWith(0, {}, "\r\n"),
                                           "{\"home\": {\"name\": \"A\"}, \"away\": {\"name\": \"B\"}}",
                                           LargestSquadFile()));

// Both limits are inclusive; the rows with 41 characters and 61 players below stand one past them.
// Here the limits come from MatchTeams, while those rows spell out 40 and 60, so a changed limit
// needs those rows changed too.
TEST(ReadTeamsText, TakesTheLongestNameAndTheLargestSquad) {
  std::string squad;
  for (int number = 1; number <= static_cast<int>(MatchTeams::kLargestSquad); ++number) {
    squad += (number > 1 ? ", " : "") + ("{\"number\": " + std::to_string(number) + ", \"name\": \"P\"}");
  }
  const std::string longest(MatchTeams::kLongestName, 'x');
  const TeamsReading reading = ReadTeamsText("{\"home\": {\"name\": \"" + longest + "\", \"squad\": [" + squad +
                                             "]}, \"away\": {\"name\": \"B\"}}");
  ASSERT_TRUE(reading.teams) << reading.reason;
  EXPECT_EQ(reading.teams->Team(1).name, longest);
  EXPECT_EQ(reading.teams->Team(1).squad.size(), MatchTeams::kLargestSquad);
}

// A line of 0 stands for a refusal of the text as a whole, as in the rows for an empty and a too
// large file.
struct Refused {
  const char* what;
  std::string text;
  int line;
  std::string reason;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Refused.
// A failing row is then shown by its name.
void PrintTo(const Refused& c, std::ostream* out) { *out << c.what; }

class RefusedTexts : public ::testing::TestWithParam<Refused> {};

// The reason is compared in full, so a change of wording in the reader, or in the JSON parser's
// own syntax messages, shows up here.
TEST_P(RefusedTexts, NameTheLineAndTheReason) {
  const TeamsReading reading = ReadTeamsText(GetParam().text);
  EXPECT_FALSE(reading.teams);
  EXPECT_EQ(reading.line, GetParam().line);
  EXPECT_EQ(reading.reason, GetParam().reason);
}

// 61 players in the home squad, one a line after the squad's opening line 7.
std::string SquadOfSixtyOne() {
  std::string players;
  for (int number = 1; number <= 61; ++number) {
    // Each player brings the line end before it, and the last goes without a comma because the
    // caller of this loop adds it.
    players += "\n      {\"number\": " + std::to_string(number) + ", \"name\": \"P\"}" + (number < 61 ? "," : "");
  }
  std::string text = GoodWith(8, players.substr(1) + ",");
  return text;
}

// Both rows for an unknown team member end with this list, so a member added to the reader's list
// is added here once.
const std::string kTeamMembers =
    "(a team takes \"name\", \"short\", \"colour\", \"textColour\", \"squad\", \"lineup\", \"bench\", "
    "\"captain\" and \"goalkeeper\")";

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedTexts,
    ::testing::Values(
        Refused{"syntax error", GoodWith(11, "  }"), 12,
                "syntax error while parsing object - unexpected string literal; expected '}'"},
        Refused{"cut short", GoodWith().substr(0, GoodWith().find("\"away\"")), 11,
                "syntax error while parsing object key - unexpected end of input; expected string literal"},
        Refused{"text after the object", GoodWith(13, "}{"), 13,
                "syntax error while parsing value - unexpected '{'; expected end of input"},
        Refused{"a line end in a string", GoodWith(3, "    \"name\": \"Northfield\nRovers\","), 3,
                "syntax error while parsing value - invalid string: control character U+000A (LF) must be escaped "
                "to \\u000A or \\n"},
        Refused{"name of 41 characters", GoodWith(3, "    \"name\": \"" + std::string(41, 'x') + "\","), 3,
                "\"name\" must be at most 40 characters long"},
        Refused{"name of 41 characters, Windows line ends",
                GoodWith(3, "    \"name\": \"" + std::string(41, 'x') + "\",", "\r\n"), 3,
                "\"name\" must be at most 40 characters long"},
        Refused{"empty short name", GoodWith(4, "    \"short\": \"\","), 4, "\"short\" must not be empty"},
        Refused{"short name of no-break spaces", GoodWith(4, "    \"short\": \"\u00a0\u00a0\","), 4,
                "\"short\" must not be blank"},
        Refused{"player of an ideographic space", GoodWith(8, "      {\"number\": 9, \"name\": \"\xe3\x80\x80\"},"), 8,
                "\"name\" must not be blank"},
        Refused{"name turned around", GoodWith(3, "    \"name\": \"\\u202eregnirts\","), 3,
                "\"name\" must not hold a bidirectional control character"},
        Refused{"escaped control character", GoodWith(8, "      {\"number\": 9, \"name\": \"A.\\u0007\"},"), 8,
                "\"name\" must be UTF-8 text without control characters"},
        Refused{"Latin-1 text", GoodWith(8, "      {\"number\": 9, \"name\": \"M\xfcller\"},"), 8,
                "the text is not UTF-8 (save the file as UTF-8)"},
        Refused{"bad colour", GoodWith(5, "    \"colour\": \"#1f4ea\","), 5, "\"colour\" must be a colour \"#rrggbb\""},
        Refused{"colour by name", GoodWith(6, "    \"textColour\": \"white\","), 6,
                "\"textColour\" must be a colour \"#rrggbb\""},
        Refused{"duplicate number", GoodWith(9, "      {\"name\": \"G. Keeper\", \"number\": 9}"), 9,
                "number 9 is given to two players"},
        Refused{"number 0", GoodWith(9, "      {\"name\": \"G. Keeper\", \"number\": 0}"), 9,
                "\"number\" must be a whole number from 1 to 99"},
        Refused{"number 100", GoodWith(9, "      {\"name\": \"G. Keeper\", \"number\": 100}"), 9,
                "\"number\" must be a whole number from 1 to 99"},
        Refused{"number as text", GoodWith(9, "      {\"name\": \"G. Keeper\", \"number\": \"1\"}"), 9,
                "\"number\" must be a whole number from 1 to 99"},
        Refused{"fraction", GoodWith(9, "      {\"name\": \"G. Keeper\", \"number\": 1.5}"), 9,
                "\"number\" must be a whole number from 1 to 99"},
        Refused{"unknown member", GoodWith(4, "    \"nmae\": \"NFR\","), 4, "unknown member \"nmae\" " + kTeamMembers},
        Refused{"unknown member not shown", GoodWith(4, "    \"n\\u00e4me\": \"NFR\","), 4,
                "an unknown member " + kTeamMembers},
        Refused{"unknown team", GoodWith(2, "  \"hmoe\": {"), 2,
                "unknown member \"hmoe\" (the file takes \"home\", \"away\" and \"match\")"},
        Refused{"unknown player member", GoodWith(9, "      {\"name\": \"G. Keeper\", \"shirt\": 1}"), 9,
                "unknown member \"shirt\" (a player takes \"number\" and \"name\")"},
        Refused{"member twice", GoodWith(4, "    \"name\": \"NFR\","), 4, "\"name\" is given twice"},
        Refused{"name as a number", GoodWith(3, "    \"name\": 7,"), 3, "\"name\" must be a string"},
        Refused{"squad as an object", GoodWith(7, "    \"squad\": {}, \"x\": ["), 7,
                "\"squad\" must be a list of players"},
        Refused{"player as a number", GoodWith(8, "      9,"), 8, "each player of \"squad\" must be an object"},
        Refused{"team as a string", GoodWith(12, "  \"away\": \"Southbank\""), 12, "\"away\" must be an object"},
        Refused{"a list", "[]\n", 1, "the file must hold one JSON object with \"home\", \"away\" and \"match\""},
        Refused{"team without a name", GoodWith(12, "  \"away\": {\"short\": \"SB\"}"), 12,
                "\"away\" needs a \"name\""},
        Refused{"player without a name", GoodWith(9, "      {\"number\": 1}"), 9,
                "a player needs a \"number\" and a \"name\""},
        Refused{"no away team", "{\n  \"home\": {\"name\": \"A\"}\n}\n", 1, "the file has no \"away\""},
        Refused{"more than 60 players", SquadOfSixtyOne(), 7 + 61, "\"squad\" has more than 60 players"},
        Refused{"empty", " \r\n", 0, "the file is empty"},
        Refused{"too large", GoodWith() + std::string(kLargestTeamsFile, ' '), 0, "it is larger than 262144 bytes"}));

TEST(LoadTeamsFile, NamesTheFileBeforeTheLineAndTheReason) {
  ScratchFolder folder;
  const std::filesystem::path file = folder.Path() / "teams.json";
  WriteText(file, GoodWith(3, "    \"name\": \"" + std::string(41, 'x') + "\","));
  EXPECT_EQ(SentenceOf(LoadTeamsFile(file)), file.string() + " line 3: \"name\" must be at most 40 characters long");

  // The same path is written again, so the second load has to take the new contents and not the
  // refusal before it.
  WriteText(file, GoodWith());
  const TeamsLoad good = LoadTeamsFile(file);
  ASSERT_TRUE(good) << SentenceOf(good);
  EXPECT_EQ(good->Team(1).name, "Northfield Rovers");

  const std::string missing = SentenceOf(LoadTeamsFile(folder.Path() / "missing.json"));
  // Only the beginning is compared, since rfind from position 0 yields 0 just when the text starts
  // that way. What follows is left open and shown on failure.
  EXPECT_EQ(missing.rfind((folder.Path() / "missing.json").string() + ": it cannot be opened: ", 0), 0u) << missing;
  // A folder exists but holds no text, so it gets a reason of its own instead of the one for a
  // file that cannot be opened.
  EXPECT_EQ(SentenceOf(LoadTeamsFile(folder.Path())), folder.Path().string() + ": it is a folder, not a file");
}

}  // namespace
}  // namespace velmarch::test
