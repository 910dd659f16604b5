// The teams file's line-ups and officials: a good file gives them, the writer gives them back, and
// each fault is refused at the line it is on.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "teams_file.h"

namespace velmarch::test {
namespace {

// A good file with line-ups and officials, one line an element, so that each refusal names its line.
const std::vector<std::string> kGoodLines{
    "{",                                                                         // 1
    "  \"home\": {",                                                             // 2
    "    \"name\": \"Northfield Rovers\",",                                      // 3
    "    \"lineup\": [",                                                         // 4
    "      9,",                                                                  // 5
    "      1",                                                                   // 6
    "    ],",                                                                    // 7
    "    \"bench\": [14],",                                                      // 8
    "    \"captain\": 9,",                                                       // 9
    "    \"goalkeeper\": 1,",                                                    // 10
    "    \"squad\": [{\"number\": 9, \"name\": \"A. Striker\"}, {\"number\": 1, \"name\": \"G. Keeper\"},",  // 11
    "                {\"number\": 14, \"name\": \"C. Sub\"}, {\"number\": 5, \"name\": \"B. Back\"}]",  // 12
    "  },",                                                                      // 13
    "  \"away\": {\"name\": \"Southbank\"},",                                    // 14
    "  \"match\": {",                                                            // 15
    "    \"competition\": \"County Cup \\\"Final\\\"\",",                        // 16
    "    \"venue\": \"Riverside\",",                                             // 17
    "    \"referee\": \"<R. Whistle>\",",                                        // 18
    "    \"assistants\": [\"A. Flag\", \"B. Flag\"],",                           // 19
    "    \"fourthOfficial\": \"D. Board\"",                                      // 20
    "  }",                                                                       // 21
    "}"};                                                                        // 22

// The good file with line number (from 1) replaced by text.
std::string GoodWith(std::size_t line = 0, const std::string& text = {}) {
  std::string file;
  // Lines count from 1, so the default 0 matches no element and gives the good file unchanged.
  // Text that holds newlines of its own pushes the later lines down, and expected line numbers
  // must allow for that.
  for (std::size_t i = 0; i < kGoodLines.size(); ++i) file += (i + 1 == line ? text : kGoodLines[i]) + "\n";
  return file;
}

// Goes round once: text to teams, teams to text by the writer, and that text to teams again. A
// member the writer dropped or escaped wrongly would show either as a refusal of its own output or
// as a difference between the two readings.
TEST(ReadTeamsText, TakesTheLineUpsAndTheOfficials) {
  const TeamsReading reading = ReadTeamsText(GoodWith());
  // Asserts rather than expects, because the lines below dereference the teams. A refusal stops
  // the test here with its line and reason.
  ASSERT_TRUE(reading.teams) << reading.line << ": " << reading.reason;
  const TeamSetup& home = reading.teams->Team(1);
  // The vectors compare in order, so 9 before 1 also checks that the starters stay as the file
  // lists them and are not sorted.
  EXPECT_EQ(home.lineup, (std::vector<int>{9, 1}));
  EXPECT_EQ(home.bench, (std::vector<int>{14}));
  EXPECT_EQ(home.captain, 9);
  EXPECT_EQ(home.goalkeeper, 1);
  // The file's escaped quotes must arrive as plain ones, and the angle brackets untouched.
  EXPECT_EQ(reading.teams->officials,
            (MatchOfficials{"County Cup \"Final\"", "Riverside", "<R. Whistle>", {"A. Flag", "B. Flag"}, "D. Board"}));
  const std::string written = TeamsFileText(*reading.teams);
  const TeamsReading again = ReadTeamsText(written);
  ASSERT_TRUE(again.teams) << again.reason << "\n" << written;
  // Compares what was read, not the texts, so the writer may lay the file out differently from the
  // good lines.
  EXPECT_EQ(again.teams, reading.teams);
}

// One row of the table: a label for test output, the whole file to read, and the refusal expected
// from it.
struct Refused {
  const char* what;
  std::string text;
  int line;
  std::string reason;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Refused.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const Refused& c, std::ostream* out) { *out << c.what; }

class RefusedLineups : public ::testing::TestWithParam<Refused> {};

// Runs once for each row. The checks are independent expectations, so one run shows a wrong line
// and a wrong reason together. The reason is compared whole, so rewording a message in the reader
// means changing its row too.
TEST_P(RefusedLineups, NameTheLineAndTheReason) {
  const TeamsReading reading = ReadTeamsText(GetParam().text);
  EXPECT_FALSE(reading.teams);
  EXPECT_EQ(reading.line, GetParam().line);
  EXPECT_EQ(reading.reason, GetParam().reason);
}

// Twelve starters, one a line from line 5.
std::string TwelveStarters() {
  std::string numbers;
  for (int number = 1; number <= 12; ++number) numbers += "      " + std::to_string(number) + (number < 12 ? ",\n" : "");
  return GoodWith(5, numbers.substr(0, numbers.rfind('\n')) + "\n" + numbers.substr(numbers.rfind('\n') + 1) + ",");
}

// The line-up's list with nothing in it, its lines kept.
std::string EmptyLineup() {
  std::string text = GoodWith();
  const std::string starters = "      9,\n      1\n";
  text.replace(text.find(starters), starters.size(), "\n\n");
  return text;
}

// Replacements keep the text readable up to the fault meant. The line-up given as a number opens a
// list "x" on the same line, so that the numbers and bracket below still belong to something.
// Captain 14 and goalkeeper 5 are both in the squad, so only their absence from the line-up can
// refuse them.
INSTANTIATE_TEST_SUITE_P(
    Faults, RefusedLineups,
    ::testing::Values(
        // The squad comes after the line-up: the fault is found at the team's end, told at its line.
        Refused{"a starter not in the squad", GoodWith(6, "      7"), 6, "\"lineup\": number 7 is not in the squad"},
        Refused{"a starter twice", GoodWith(6, "      9"), 6, "\"lineup\": number 9 is named twice"},
        Refused{"a substitute who starts", GoodWith(8, "    \"bench\": [1],"), 8, "\"bench\": number 1 is named twice"},
        Refused{"a captain on the bench", GoodWith(9, "    \"captain\": 14,"), 9,
                "\"captain\": number 14 is not in the line-up"},
        Refused{"a goalkeeper not in the line-up", GoodWith(10, "    \"goalkeeper\": 5,"), 10,
                "\"goalkeeper\": number 5 is not in the line-up"},
        Refused{"twelve starters", TwelveStarters(), 16, "\"lineup\": more than 11 players start"},
        Refused{"an empty line-up", EmptyLineup(), 7, "\"lineup\" must list 1 to 11 players"},
        Refused{"a number as text", GoodWith(5, "      \"9\","), 5,
                "each of \"lineup\" must be a squad number from 1 to 99"},
        Refused{"number 0", GoodWith(8, "    \"bench\": [0],"), 8, "each of \"bench\" must be a squad number from 1 to 99"},
        Refused{"a captain by name", GoodWith(9, "    \"captain\": \"A. Striker\","), 9,
                "\"captain\" must be a squad number from 1 to 99"},
        Refused{"a line-up as a number", GoodWith(4, "    \"lineup\": 9, \"x\": ["), 4,
                "\"lineup\" must be a list of squad numbers"},
        Refused{"a blank referee", GoodWith(18, "    \"referee\": \" \","), 18, "\"referee\" must not be blank"},
        Refused{"an assistant turned around", GoodWith(19, "    \"assistants\": [\"\\u202eA\"],"), 19,
                "each of \"assistants\" must not hold a bidirectional control character"},
        Refused{"five assistants", GoodWith(19, "    \"assistants\": [\"A\", \"B\", \"C\", \"D\", \"E\"],"), 19,
                "\"assistants\" names more than 4 officials"},
        Refused{"an assistant as a string", GoodWith(19, "    \"assistants\": \"A. Flag\","), 19,
                "\"assistants\" must be a list of names"},
        Refused{"an unknown official", GoodWith(17, "    \"linesman\": \"Riverside\","), 17,
                "unknown member \"linesman\" (\"match\" takes \"competition\", \"venue\", \"referee\", "
                "\"fourthOfficial\" and \"assistants\")"},
        Refused{"a referee twice", GoodWith(17, "    \"referee\": \"Riverside\","), 18, "\"referee\" is given twice"},
        Refused{"officials as a list", GoodWith(15, "  \"match\": [") , 15, "\"match\" must be an object"}));

}  // namespace
}  // namespace velmarch::test
