// What the program answers before any window, the same in every front end: a refusal on standard
// error with status 2, the help (laid out for where it is shown) or the version with status 0, and
// nothing at all when it is to run.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "command_line.h"
#include "command_line_answer.h"
#include "recorded_output.h"

namespace velmarch::test {
namespace {

struct AnswerCase {
  const char* what;
  std::vector<std::string> arguments;
  bool inABox;
  std::optional<int> status;
  std::string output;
  std::string error;
};

void PrintTo(const AnswerCase& c, std::ostream* out) { *out << c.what; }

// The help as CommandLine lays it out, under the name the answer is given.
std::string Help(HelpLayout layout) { return CommandLine().HelpText("velmarch", layout); }

class CommandLineAnswer : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(CommandLineAnswer, SaysWhatWasAskedWhereItBelongs) {
  const AnswerCase& c = GetParam();
  CommandLine commandLine;
  commandLine.Parse(c.arguments);
  RecordedOutput output(c.inABox);

  EXPECT_EQ(AnswerCommandLine(commandLine, "velmarch", output), c.status);
  EXPECT_EQ(output.Output(), c.output);
  EXPECT_EQ(output.Error(), c.error);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CommandLineAnswer,
    ::testing::Values(
        AnswerCase{"options to run with", {"velmarch", "--port", "9000"}, false, std::nullopt, "", ""},
        AnswerCase{"a refusal, whatever else was asked", {"velmarch", "--help", "--bogus"}, false, 2, "",
                   "velmarch: Unknown option '--bogus'.\nTry 'velmarch --help'.\n"},
        AnswerCase{"a format no match has", {"velmarch", "--format", "2x99"}, false, 2, "",
                   "velmarch: " + MatchFormat::Parse("2x99").error + "\nTry 'velmarch --help'.\n"},
        AnswerCase{"a break no Law allows", {"velmarch", "--break", "90"}, false, 2, "",
                   "velmarch: " + ParseBreakLengths("90").error + "\nTry 'velmarch --help'.\n"},
        AnswerCase{"a terminal's escape typed into a value", {"velmarch", "--port=\x1b[2J\t"}, false, 2, "",
                   "velmarch: Invalid port '\\x1b[2J\\x09': give a whole number from 0 to 49999.\nTry 'velmarch "
                   "--help'.\n"},
        AnswerCase{"help on a terminal", {"velmarch", "-h"}, false, 0, Help(HelpLayout::kColumns), ""},
        AnswerCase{"help in a message box", {"velmarch", "--help"}, true, 0, Help(HelpLayout::kStacked), ""},
        AnswerCase{"help before the version", {"velmarch", "-vh"}, false, 0, Help(HelpLayout::kColumns), ""},
        AnswerCase{"version", {"velmarch", "--version"}, true, 0, "velmarch 1.0.0.1\n", ""}));

}  // namespace
}  // namespace velmarch::test
