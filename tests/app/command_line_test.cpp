// The program's options: the port and its bounds, the match format, the teams file, the journal,
// the MQTT URL, help and version, and the refusal texts.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "command_line.h"
#include "refusal_text.h"

namespace velmarch {
namespace {

// One row for AcceptsOrExplains. The options come without the program's name, which the test puts
// in front. The port is compared for accepted rows alone, so the 0 in a refused row is a filler.
// The error is the bare sentence, without the "velmarch: " and the hint at --help that RefusalText
// puts around it.
struct PortCase {
  const char* what;
  std::vector<std::string> options;
  bool accepted;
  int port;
  std::string error;
};

// GoogleTest finds this overload through the namespace of its argument, so it has to stay in the
// namespace of PortCase. A failing row is then shown by its description instead of a dump of its
// bytes.
void PrintTo(const PortCase& c, std::ostream* out) { *out << c.what; }

class CommandLineRows : public ::testing::TestWithParam<PortCase> {};

// Each row parses once with a CommandLine of its own and takes one of two paths: the port with an
// empty outcome, or the refusal, checked first as a bare sentence and then as the full text to
// print.
TEST_P(CommandLineRows, AcceptsOrExplains) {
  const PortCase& c = GetParam();
  // The program's name holds the first place, as in the arguments of main; the options under test
  // start at the second.
  std::vector<std::string> arguments{"velmarch"};
  arguments.insert(arguments.end(), c.options.begin(), c.options.end());
  CommandLine commandLine;

  // Fatal on purpose of the branch below: after a wrong verdict its comparisons would mean
  // nothing, so the row ends here and shows the sentence.
  ASSERT_EQ(commandLine.Parse(arguments).Ok(), c.accepted) << SentenceOf(commandLine.Outcome());

  if (c.accepted) {
    EXPECT_EQ(commandLine.Port(), c.port);
    EXPECT_EQ(SentenceOf(commandLine.Outcome()), "");
  } else {
    EXPECT_EQ(SentenceOf(commandLine.Outcome()), c.error);
    // For "80x" the text is "velmarch: Invalid port '80x': give a whole number from 0 to 49999."
    // followed by "Try 'velmarch --help'." on a line of its own.
    EXPECT_EQ(commandLine.RefusalText(), "velmarch: " + c.error + "\nTry 'velmarch --help'.\n");
  }
}

// Starts with the colon because the rows join it straight to the closing quote of the refused
// value.
const std::string kPortHint = ": give a whole number from 0 to 49999.";

// Both ends of the range are tried, and 50000 just past the upper one. 4294967297 is 2^32 + 1: cut
// to 32 bits it would become 1, a valid port, so the row fails if the number is narrowed before
// its range is checked. "08080" must be read as decimal, not octal. "-1" counts as the value of
// --port, not as another option. "--port=" has a value that is empty while a final "--port" has
// none, and the two get different sentences.
INSTANTIATE_TEST_SUITE_P(
    Options, CommandLineRows,
    ::testing::Values(PortCase{"no options", {}, true, 8182, ""},
                      PortCase{"a port", {"--port", "9000"}, true, 9000, ""},
                      PortCase{"port with =", {"--port=0"}, true, 0, ""},
                      PortCase{"highest port", {"--port", "49999"}, true, 49999, ""},
                      PortCase{"leading zeros", {"--port", "08080"}, true, 8080, ""},
                      PortCase{"port too high", {"--port", "50000"}, false, 0, "Invalid port '50000'" + kPortHint},
                      PortCase{"port beyond 32 bits", {"--port", "4294967297"}, false, 0,
                               "Invalid port '4294967297'" + kPortHint},
                      PortCase{"negative port", {"--port", "-1"}, false, 0, "Invalid port '-1'" + kPortHint},
                      PortCase{"plus sign", {"--port", "+80"}, false, 0, "Invalid port '+80'" + kPortHint},
                      PortCase{"not a number", {"--port", "80x"}, false, 0, "Invalid port '80x'" + kPortHint},
                      PortCase{"empty port", {"--port="}, false, 0, "Invalid port ''" + kPortHint},
                      PortCase{"missing value", {"--port"}, false, 0, "Missing value after '--port'."},
                      PortCase{"unknown option", {"--colour"}, false, 0, "Unknown option '--colour'."},
                      PortCase{"stray argument", {"8182"}, false, 0, "Unexpected argument '8182'."}));

struct FormatCase {
  std::string text;
  // The canonical name once accepted; empty for a refused text.
  std::string name;
};

// The quotes make a blank at the end visible: '2x45 ' would otherwise look like the accepted row
// 2x45.
void PrintTo(const FormatCase& c, std::ostream* out) { *out << "'" << c.text << "'"; }

class FormatRows : public ::testing::TestWithParam<FormatCase> {};

// A format is what the core reads as one, under its canonical name; a refusal is the core's sentence.
TEST_P(FormatRows, AcceptsAFormatOrRefusesItWithTheFormsSentence) {
  const FormatCase& c = GetParam();
  CommandLine commandLine;
  // The text goes in as an argument of its own, so a blank at its end reaches the parser
  // unchanged.
  const bool accepted = commandLine.Parse({"velmarch", "--format", c.text}).Ok();

  ASSERT_EQ(accepted, !c.name.empty()) << SentenceOf(commandLine.Outcome());
  if (accepted) {
    EXPECT_EQ(commandLine.Format().Name(), c.name);
  } else {
    // The expected sentence comes from MatchFormat::Parse itself, so its wording can change there
    // without touching this test; what is held here is that the command line passes it on
    // unaltered.
    EXPECT_EQ(SentenceOf(commandLine.Outcome()), MatchFormat::Parse(c.text).Why().sentence);
    // Searching backwards from position 0 can match nowhere but at the start, which makes this a
    // prefix test. It pins the opening to a literal, such as "Invalid format '5x10': ", which the
    // comparison above leaves open.
    EXPECT_EQ(SentenceOf(commandLine.Outcome()).rfind("Invalid format '" + c.text + "': ", 0), 0u) << SentenceOf(commandLine.Outcome());
    // A refused text leaves the standard format in place, not a half-read one.
    EXPECT_EQ(commandLine.Format(), MatchFormat::Standard());
  }
}

// Several refused rows sit one step from an accepted one: 5x10 beside 4x10, 2x61 beside 1x60, and
// 2x45+1x15 beside extra time of two periods. The spelling is strict as well: a capital X, a blank
// or plus sign at the end and a leading zero are refused, although --port takes leading zeros.
INSTANTIATE_TEST_SUITE_P(Formats, FormatRows,
                         ::testing::Values(FormatCase{"2x45", "2x45"}, FormatCase{"4x10", "4x10"},
                                           FormatCase{"2x40+2x10+pen", "2x40+2x10+pen"},
                                           FormatCase{"2x30+pen", "2x30+pen"}, FormatCase{"1x60", "1x60"},
                                           FormatCase{"0x45", ""}, FormatCase{"5x10", ""}, FormatCase{"2x61", ""},
                                           FormatCase{"2x45+1x15", ""}, FormatCase{"2x45+2x15+", ""},
                                           FormatCase{"2X45", ""}, FormatCase{"2x45 ", ""}, FormatCase{"", ""},
                                           FormatCase{"2x045", ""}));

TEST(CommandLine, TheFormatIsStandardWithoutTheOptionAndTakesAnEqualsSign) {
  CommandLine commandLine;
  // Parse's result is tested directly here, without Ok(); as a condition it is true for accepted
  // arguments.
  ASSERT_TRUE(commandLine.Parse({"velmarch", "--format=2x45+2x15+pen"}));
  EXPECT_EQ(commandLine.Format().Name(), "2x45+2x15+pen");
  ASSERT_TRUE(commandLine.Parse({"velmarch", "--port", "9000"}));
  EXPECT_EQ(commandLine.Format(), MatchFormat::Standard());  // each reading starts afresh
  EXPECT_FALSE(commandLine.Parse({"velmarch", "--format"}));
  EXPECT_EQ(SentenceOf(commandLine.Outcome()), "Missing value after '--format'.");
}

// The breaks are what the core reads as lengths; a refusal is the core's sentence, and each
// reading starts from the defaults.
TEST(CommandLine, TheBreaksAreOneOrThreeLengthsAndFifteenFiveOneWithoutTheOption) {
  struct Row {
    // The value given to --break, or null for no option.
    const char* value;
    // No value here means that the row must be refused.
    std::optional<BreakLengths> breaks;
  };
  // A single length replaces half-time's and leaves the other two at 5 and 1, so "10" gives 10, 5,
  // 1. Three lengths replace them all; two or four are refused. 0 and 61 lie just outside the
  // range of 1 to 60.
  const Row rows[] = {
      {nullptr, BreakLengths{15, 5, 1}},   {"10", BreakLengths{10, 5, 1}},        {"20,4,2", BreakLengths{20, 4, 2}},
      {"60,60,60", BreakLengths{60, 60, 60}}, {"0", std::nullopt},               {"61", std::nullopt},
      {"15,5", std::nullopt},              {"15,5,1,1", std::nullopt},           {"fifteen", std::nullopt},
      {"", std::nullopt},
  };
  // Shared by all the rows, so their order matters: the refused "0" comes after the accepted
  // "60,60,60" and must not still show its lengths.
  CommandLine commandLine;
  for (const Row& row : rows) {
    std::vector<std::string> arguments{"velmarch"};
    // The null check tells "no option" from an empty value, which still gives "--break="; adding a
    // null pointer to a string would be undefined.
    if (row.value) arguments.push_back(std::string("--break=") + row.value);
    const bool accepted = commandLine.Parse(arguments).Ok();
    ASSERT_EQ(accepted, row.breaks.has_value()) << arguments.back() << ": " << SentenceOf(commandLine.Outcome());
    if (accepted) {
      EXPECT_EQ(commandLine.Breaks(), *row.breaks) << arguments.back();
    } else {
      // The value cannot be null here: the row without the option expects breaks, so a refusal of
      // it has already ended the test at the assertion above.
      EXPECT_EQ(SentenceOf(commandLine.Outcome()), ParseBreakLengths(row.value).Why().sentence);
      EXPECT_EQ(commandLine.Breaks(), BreakLengths{});
    }
  }
  EXPECT_FALSE(commandLine.Parse({"velmarch", "--break"}));
  EXPECT_EQ(SentenceOf(commandLine.Outcome()), "Missing value after '--break'.");
}

// The URL starts and ends empty in either build; between the two, a build with MQTT keeps a
// well-formed URL and one without it refuses even that.
TEST(CommandLine, KeepsAWellFormedMqttUrlAndRefusesAnyOther) {
  CommandLine commandLine;
  ASSERT_TRUE(commandLine.Parse({"velmarch"}));
  EXPECT_EQ(commandLine.MqttUrlText(), "");
#ifdef VELMARCH_WITH_MQTT
  ASSERT_TRUE(commandLine.Parse({"velmarch", "--mqtt", "mqtt://broker.local/stadium/pitch-1"}));
  EXPECT_EQ(commandLine.MqttUrlText(), "mqtt://broker.local/stadium/pitch-1");
  // "#" is a wildcard in MQTT topic filters and may not stand in a topic that is published to. The
  // check fixes the opening of the sentence with the URL in it and leaves the reason after the
  // colon free.
  ASSERT_FALSE(commandLine.Parse({"velmarch", "--mqtt=mqtt://broker.local/pitch/#"}));
  EXPECT_EQ(SentenceOf(commandLine.Outcome()).rfind("invalid MQTT URL 'mqtt://broker.local/pitch/#': ", 0), 0u)
      << SentenceOf(commandLine.Outcome());
#else
  // The option is refused by its own name and not as an unknown one, so the user learns that the
  // build is the cause.
  ASSERT_FALSE(commandLine.Parse({"velmarch", "--mqtt", "mqtt://broker.local/stadium/pitch-1"}));
  EXPECT_EQ(commandLine.RefusalText(),
            "velmarch: --mqtt is not available in this build\nTry 'velmarch --help'.\n");
#endif
  ASSERT_TRUE(commandLine.Parse({"velmarch"}));
  EXPECT_EQ(commandLine.MqttUrlText(), "");  // each reading starts afresh
}

// One object reads "-v" and then "--help", so a version flag left over from the first reading
// would show in the second.
TEST(CommandLine, HelpAndVersionAreFlagsWithLetters) {
  CommandLine commandLine;
  ASSERT_TRUE(commandLine.Parse({"velmarch", "-v"}));
  EXPECT_TRUE(commandLine.VersionRequested());
  EXPECT_FALSE(commandLine.HelpRequested());

  ASSERT_TRUE(commandLine.Parse({"velmarch", "--help"}));
  EXPECT_TRUE(commandLine.HelpRequested());
  EXPECT_FALSE(commandLine.VersionRequested());  // each reading starts afresh
  EXPECT_EQ(CommandLine::VersionText(), "velmarch 1.0.0.1\n");

  // Windows' own way to ask for help; elsewhere "/?" could be a file name and is no option.
#ifdef _WIN32
  ASSERT_TRUE(commandLine.Parse({"velmarch", "/?"})) << SentenceOf(commandLine.Outcome());
  EXPECT_TRUE(commandLine.HelpRequested());
#else
  // Without the Windows meaning, "/?" is a stray word and gets the same refusal as "8182" in the
  // port rows.
  EXPECT_FALSE(commandLine.Parse({"velmarch", "/?"}));
  EXPECT_EQ(SentenceOf(commandLine.Outcome()), "Unexpected argument '/?'.");
#endif
}

// --mqtt is listed only where the build can publish; elsewhere it is refused, as tested above.
#ifdef VELMARCH_WITH_MQTT
const std::string kMqttColumn =
    "  --mqtt <URL>         Also publishes the match to an MQTT broker: mqtt://HOST[:PORT]/PREFIX.\n";
const std::string kMqttStacked = "--mqtt <URL>\n    Also publishes the match to an MQTT broker: mqtt://HOST[:PORT]/PREFIX.\n";
#else
// Left empty, so that the expected help texts below can add them in either build.
const std::string kMqttColumn;
const std::string kMqttStacked;
#endif

// The whole text is compared, so a new option or a changed description has to be entered here and
// in the stacked help below. No Parse is needed first. Descriptions start 23 characters in, two
// blanks after the longest option, "--control <KEYFILE>", and long ones are not wrapped.
TEST(CommandLine, HelpListsTheOptionsUnderTheUsageLine) {
  const CommandLine commandLine;
  // The name is printed as given, "./" included, and leaving out the layout gives the columns.
  EXPECT_EQ(commandLine.HelpText("./velmarch"),
            "Usage: ./velmarch [options]\n"
            "Football match clock with an HTTP state feed\n"
            "\n"
            "Options:\n"
            "  -h, --help           Shows these options and exits.\n"
            "  -v, --version        Shows the version and exits.\n"
            "  --port <N>           Port the state server starts on (0 to 49999, default 8182).\n"
            "  --format <FORMAT>    The match's periods, NxM[+2xE][+pen]: such as 2x40, 4x10 or 2x45+2x15+pen "
            "(default 2x45).\n"
            "  --break <MINUTES>    Half-time's minutes, 1 to 60 (default 15), or HALF,EXTRA,SHORT such as 15,5,1 "
            "to set the breaks before extra time (5) and between its periods and before penalties (1) too.\n"
            "  --teams <FILE>       Takes the teams' names, colours and squads from the JSON file FILE.\n"
            "  --journal <FILE>     Keeps the match in FILE and opens with the match saved there (its folder must "
            "exist).\n" +
                kMqttColumn +
                "  --control <KEYFILE>  Lets clients with the key in KEYFILE drive the match over HTTP (a missing "
                "KEYFILE is made).\n");
}

// A message box's proportional font lines up no columns: each description goes under its option.
TEST(CommandLine, HelpForAMessageBoxPutsEachDescriptionUnderItsOption) {
  const CommandLine commandLine;
  // Here the options lose their indent of two blanks, and each description moves to a new line,
  // indented by four.
  EXPECT_EQ(commandLine.HelpText(CommandLine::kProgramName, HelpLayout::kStacked),
            "Usage: velmarch [options]\n"
            "Football match clock with an HTTP state feed\n"
            "\n"
            "Options:\n"
            "-h, --help\n    Shows these options and exits.\n"
            "-v, --version\n    Shows the version and exits.\n"
            "--port <N>\n    Port the state server starts on (0 to 49999, default 8182).\n"
            "--format <FORMAT>\n    The match's periods, NxM[+2xE][+pen]: such as 2x40, 4x10 or 2x45+2x15+pen "
            "(default 2x45).\n"
            "--break <MINUTES>\n    Half-time's minutes, 1 to 60 (default 15), or HALF,EXTRA,SHORT such as 15,5,1 "
            "to set the breaks before extra time (5) and between its periods and before penalties (1) too.\n"
            "--teams <FILE>\n    Takes the teams' names, colours and squads from the JSON file FILE.\n"
            "--journal <FILE>\n    Keeps the match in FILE and opens with the match saved there (its folder must "
            "exist).\n" +
                kMqttStacked +
                "--control <KEYFILE>\n    Lets clients with the key in KEYFILE drive the match over HTTP (a missing "
                "KEYFILE is made).\n");
}

TEST(CommandLine, TheControlKeyFileIsAnyNonEmptyFileNameAndNoneByDefault) {
  CommandLine commandLine;
  ASSERT_TRUE(commandLine.Parse({"velmarch", "--control", "keys/pitch 1.key"}));
  EXPECT_EQ(commandLine.ControlKeyFile(), "keys/pitch 1.key");
  ASSERT_TRUE(commandLine.Parse({"velmarch"}));
  EXPECT_EQ(commandLine.ControlKeyFile(), "");
  // An equals sign with nothing after it does supply a value, so the refusal asks for a file name
  // instead of reporting a missing value.
  EXPECT_FALSE(commandLine.Parse({"velmarch", "--control="}));
  EXPECT_EQ(SentenceOf(commandLine.Outcome()), "Give --control the name of a file.");
}

// The file is read at start, where a refusal can name its line; here it is only a name.
TEST(CommandLine, TheTeamsFileIsAnyNonEmptyFileNameAndNoneByDefault) {
  CommandLine commandLine;
  ASSERT_TRUE(commandLine.Parse({"velmarch", "--teams", "teams/cup final.json"}));
  EXPECT_EQ(commandLine.TeamsFile(), "teams/cup final.json");
  ASSERT_TRUE(commandLine.Parse({"velmarch", "--teams=missing.json"}));
  EXPECT_EQ(commandLine.TeamsFile(), "missing.json");
  ASSERT_TRUE(commandLine.Parse({"velmarch"}));
  EXPECT_EQ(commandLine.TeamsFile(), "");  // each reading starts afresh
  EXPECT_FALSE(commandLine.Parse({"velmarch", "--teams="}));
  EXPECT_EQ(SentenceOf(commandLine.Outcome()), "Give --teams the name of a file.");
  // Without the equals sign there is no value at all, hence a different sentence from the one for
  // "--teams=".
  EXPECT_FALSE(commandLine.Parse({"velmarch", "--teams"}));
  EXPECT_EQ(SentenceOf(commandLine.Outcome()), "Missing value after '--teams'.");
}

// As with the other file options, a blank within the name is kept and the name comes back as
// typed.
TEST(CommandLine, TheJournalIsAnyNonEmptyFileNameAndNoneByDefault) {
  CommandLine commandLine;
  ASSERT_TRUE(commandLine.Parse({"velmarch", "--journal", "matches/cup final.json"}));
  EXPECT_EQ(commandLine.Journal(), "matches/cup final.json");
  ASSERT_TRUE(commandLine.Parse({"velmarch", "--port", "9000"}));
  EXPECT_EQ(commandLine.Journal(), "");  // each reading starts afresh
  EXPECT_FALSE(commandLine.Parse({"velmarch", "--journal="}));
  EXPECT_EQ(SentenceOf(commandLine.Outcome()), "Give --journal the name of a file.");
}

}  // namespace
}  // namespace velmarch
