// The parser's reading rules: letters run together, values in either form, unknown options all seen
// (a toolkit's own among them), and "--" ending the options.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "option_parser.h"
#include "refusal_text.h"

namespace velmarch {
namespace {

// A parser with two switches and one value option, recording what it read.
struct Parsed {
  bool alpha = false;
  bool beta = false;
  std::vector<std::string> values;
  OptionParser parser{"A test program"};

  Parsed() {
    parser.AddFlag("alpha", 'a', "First switch.", alpha);
    parser.AddFlag("beta", 'b', "Second switch.", beta);
    parser.AddValue("file", "FILE", "Takes a name.", [this](std::string_view value) {
      values.emplace_back(value);
      return value == "bad" ? Result<void>(Refusal{"Bad file."}) : Passed();
    });
  }
};

TEST(OptionParser, LettersRunTogetherAndValuesComeInEitherForm) {
  Parsed p;
  ASSERT_TRUE(p.parser.Parse({"prog", "-ab", "--file", "-a", "--file=x=y"})) << SentenceOf(p.parser.Outcome());
  EXPECT_TRUE(p.alpha);
  EXPECT_TRUE(p.beta);
  // The argument after a value option is its value, whatever it looks like.
  EXPECT_EQ(p.values, (std::vector<std::string>{"-a", "x=y"}));
}

TEST(OptionParser, UnknownOptionsAreAllSeenAndTheFirstErrorIsKept) {
  Parsed p;
  EXPECT_FALSE(p.parser.Parse({"prog", "-platform", "offscreen", "--file", "bad", "--beta"}));
  EXPECT_TRUE(p.parser.HasUnknownOptions());
  EXPECT_EQ(SentenceOf(p.parser.Outcome()), "Unknown option '-p'.");  // named as typed, dash and all
  EXPECT_TRUE(p.beta);  // reading went on to the end

  EXPECT_FALSE(p.parser.Parse({"prog", "--bogus=1", "--gamma"}));
  EXPECT_EQ(SentenceOf(p.parser.Outcome()), "Unknown option '--bogus'.");

  EXPECT_TRUE(p.parser.Parse({"prog", "--alpha"}));
  EXPECT_FALSE(p.parser.HasUnknownOptions());
  EXPECT_EQ(SentenceOf(p.parser.Outcome()), "");
}

TEST(OptionParser, AnAliasStandsForItsOptionOnlyWhereDeclared) {
  Parsed p;
  EXPECT_FALSE(p.parser.Parse({"prog", "/?"}));
  EXPECT_EQ(SentenceOf(p.parser.Outcome()), "Unexpected argument '/?'.");

  p.parser.AddAlias("/?", "alpha");
  ASSERT_TRUE(p.parser.Parse({"prog", "/?"})) << SentenceOf(p.parser.Outcome());
  EXPECT_TRUE(p.alpha);
  EXPECT_FALSE(p.parser.Parse({"prog", "--", "/?"}));  // after "--" it is an argument like any other
  EXPECT_EQ(p.parser.HelpText("prog").find("/?"), std::string::npos);
}

struct RefusalCase {
  const char* what;
  std::vector<std::string> arguments;
  std::string error;
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.what; }

class OptionParserRefusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(OptionParserRefusals, NameWhatWasNotUnderstood) {
  Parsed p;
  EXPECT_FALSE(p.parser.Parse(GetParam().arguments));
  EXPECT_EQ(SentenceOf(p.parser.Outcome()), GetParam().error);
  EXPECT_FALSE(p.parser.HasUnknownOptions());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, OptionParserRefusals,
    ::testing::Values(RefusalCase{"value given to a switch", {"prog", "--alpha=1"}, "Unexpected value after '--alpha'."},
                      RefusalCase{"value refused by its reader", {"prog", "--file=bad"}, "Bad file."},
                      RefusalCase{"missing value", {"prog", "--file"}, "Missing value after '--file'."},
                      RefusalCase{"options ended by --", {"prog", "--", "--alpha"}, "Unexpected argument '--alpha'."},
                      RefusalCase{"a lone dash", {"prog", "-"}, "Unexpected argument '-'."}));

TEST(OptionParser, HelpAlignsTheDescriptionsOrStacksThem) {
  Parsed p;
  EXPECT_EQ(p.parser.HelpText("prog"),
            "Usage: prog [options]\nA test program\n\nOptions:\n"
            "  -a, --alpha    First switch.\n"
            "  -b, --beta     Second switch.\n"
            "  --file <FILE>  Takes a name.\n");
  EXPECT_EQ(p.parser.HelpText("prog", HelpLayout::kStacked),
            "Usage: prog [options]\nA test program\n\nOptions:\n"
            "-a, --alpha\n    First switch.\n"
            "-b, --beta\n    Second switch.\n"
            "--file <FILE>\n    Takes a name.\n");
}

// An option without a description is read like any other but left out of the help and its columns.
TEST(OptionParser, AnOptionWithoutDescriptionIsReadButNotListed) {
  Parsed p;
  std::string hidden;
  p.parser.AddValue("a-rather-long-hidden-option", "VALUE", {}, [&hidden](std::string_view value) {
    hidden = value;
    return Passed();
  });
  ASSERT_TRUE(p.parser.Parse({"prog", "--a-rather-long-hidden-option", "x"}));
  EXPECT_EQ(hidden, "x");
  EXPECT_EQ(p.parser.HelpText("prog").find("hidden"), std::string::npos);
  EXPECT_NE(p.parser.HelpText("prog").find("  --file <FILE>  Takes a name.\n"), std::string::npos);
}

}  // namespace
}  // namespace velmarch
