/*
 * Reads the program's arguments into typed settings. The constructor gives the parser a handler
 * for each option that takes a value; Parse sets the fields to their defaults and hands the
 * arguments to the parser, whose handlers read the text and pass the result to Store. Store fills
 * the field or returns the refusal, which RefusalText later words for the terminal. Files are only
 * named here, not opened, and an MQTT URL is only checked.
 */
#include "command_line.h"

#include <charconv>
#include <utility>

#include "dialog_template.h"
#include "operator_console.h"

#ifdef VELMARCH_WITH_MQTT
#include "mqtt_url.h"
#endif

namespace velmarch {
namespace {

// The highest port the dialog's port field accepts.
constexpr int kHighestPort = FieldMaximum(kPortField);

// Stores a value read, or passes its refusal on.
template <typename T>
Result<void> Store(Result<T> read, T& into) {
  // A refused value leaves the field as it was.
  if (!read) return read.Why();
  into = std::move(*read);
  return Passed();
}

// A port of digits only, 0 to kHighestPort; or why not.
Result<std::uint16_t> ReadPort(std::string_view text) {
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
  // For an unsigned value from_chars takes no sign or leading space and stops at the first
  // character that is not a digit, so comparing end with the end of the text refuses "80x". A
  // number too large for unsigned comes back as an error, not wrapped round.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > unsigned{kHighestPort}) {
    return Refusal{"Invalid port '" + std::string(text) + "': give a whole number from 0 to " +
                   std::to_string(kHighestPort) + "."};
  }
  return static_cast<std::uint16_t>(value);
}

// The file name of an option; or why not, for an empty one.
Result<std::string> ReadFileName(std::string_view option, std::string_view text) {
  // Only emptiness is checked; whether the file can be opened is left to the code that uses the
  // name.
  if (text.empty()) return Refusal{"Give --" + std::string(option) + " the name of a file."};
  return std::string(text);
}

#ifdef VELMARCH_WITH_MQTT
constexpr std::string_view kMqttHelp = "Also publishes the match to an MQTT broker: mqtt://HOST[:PORT]/PREFIX.";

// A well-formed mqtt://HOST[:PORT]/PREFIX as it was given; or why not.
Result<std::string> ReadMqttUrl(std::string_view text) {
  // Parsed only as a check: the text itself is kept, and BrokerPublication::Follow parses it
  // again.
  const Result<MqttUrl> parsed = ParseMqttUrl(text);
  if (!parsed) return parsed.Why();
  return std::string(text);
}
#else
// Not in the help: a build without MQTT only refuses the option, saying why rather than calling it unknown.
constexpr std::string_view kMqttHelp = {};

// Refuses any URL.
Result<std::string> ReadMqttUrl(std::string_view) { return Refusal{"--mqtt is not available in this build"}; }
#endif

// The text with every control character written as \xNN, so that what was typed is shown and a
// terminal never acts on it.
std::string Printable(std::string_view text) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string printable;
  for (const char c : text) {
    // Plain char may be signed: bytes from 0x80 up, as in UTF-8 names, would then be negative,
    // count as below 0x20 and be escaped.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      // An escape character, 0x1b, becomes \x1b: its high four bits give '1' and its low four, 11,
      // give 'b'.
      printable += {'\\', 'x', kDigits[byte >> 4], kDigits[byte & 0xf]};
    } else {
      printable += c;
    }
  }
  return printable;
}

}  // namespace

// The value handlers capture this and write straight into its fields, so handlers copied along
// with a CommandLine would still fill the original.
CommandLine::CommandLine() : m_port(OperatorConsole::kDefaultPort), m_parser(VELMARCH_DESCRIPTION) {
  m_parser.AddFlag("help", 'h', "Shows these options and exits.", m_help);
  m_parser.AddFlag("version", 'v', "Shows the version and exits.", m_version);
#ifdef _WIN32
  // What Windows users type for help.
  m_parser.AddAlias("/?", "help");
#endif
  m_parser.AddValue("port", "N",
                    "Port the state server starts on (0 to " + std::to_string(kHighestPort) + ", default " +
                        std::to_string(OperatorConsole::kDefaultPort) + ").",
                    [this](std::string_view text) { return Store(ReadPort(text), m_port); });
  m_parser.AddValue("format", "FORMAT",
                    "The match's periods, NxM[+2xE][+pen]: such as 2x40, 4x10 or 2x45+2x15+pen (default " +
                        std::string(MatchFormat::kStandardName) + ").",
                    [this](std::string_view text) { return Store(MatchFormat::Parse(text), m_format); });
  m_parser.AddValue("break", "MINUTES",
                    "Half-time's minutes, 1 to 60 (default 15), or HALF,EXTRA,SHORT such as 15,5,1 to set the "
                    "breaks before extra time (5) and between its periods and before penalties (1) too.",
                    [this](std::string_view text) { return Store(ParseBreakLengths(text), m_breaks); });
  m_parser.AddValue("teams", "FILE", "Takes the teams' names, colours and squads from the JSON file FILE.",
                    [this](std::string_view text) { return Store(ReadFileName("teams", text), m_teamsFile); });
  m_parser.AddValue("journal", "FILE",
                    "Keeps the match in FILE and opens with the match saved there (its folder must exist).",
                    [this](std::string_view text) { return Store(ReadFileName("journal", text), m_journal); });
  m_parser.AddValue("mqtt", "URL", kMqttHelp, [this](std::string_view text) { return Store(ReadMqttUrl(text), m_mqtt); });
  m_parser.AddValue("control", "KEYFILE",
                    "Lets clients with the key in KEYFILE drive the match over HTTP (a missing KEYFILE is made).",
                    [this](std::string_view text) { return Store(ReadFileName("control", text), m_controlKeyFile); });
}

// Each reading starts from the defaults.
const Result<void>& CommandLine::Parse(const std::vector<std::string>& arguments) {
  // Must come before the parser runs, or it would wipe the values just read. Without it, a reading
  // with --port 8080 followed by one with no --port would still give 8080.
  m_help = false;
  m_version = false;
  m_port = OperatorConsole::kDefaultPort;
  m_format = MatchFormat::Standard();
  m_breaks = BreakLengths{};
  m_teamsFile.clear();
  m_journal.clear();
  m_mqtt.clear();
  m_controlKeyFile.clear();
  return m_parser.Parse(arguments);
}

const Result<void>& CommandLine::Outcome() const { return m_parser.Outcome(); }

bool CommandLine::HasUnknownOptions() const { return m_parser.HasUnknownOptions(); }

bool CommandLine::HelpRequested() const { return m_help; }

bool CommandLine::VersionRequested() const { return m_version; }

std::uint16_t CommandLine::Port() const { return m_port; }

const MatchFormat& CommandLine::Format() const { return m_format; }

const BreakLengths& CommandLine::Breaks() const { return m_breaks; }

const std::string& CommandLine::TeamsFile() const { return m_teamsFile; }
const std::string& CommandLine::Journal() const { return m_journal; }
const std::string& CommandLine::MqttUrlText() const { return m_mqtt; }
const std::string& CommandLine::ControlKeyFile() const { return m_controlKeyFile; }

std::string CommandLine::HelpText(std::string_view programName, HelpLayout layout) const {
  return m_parser.HelpText(programName, layout);
}

std::string CommandLine::VersionText() { return std::string(kProgramName) + " " + VELMARCH_VERSION + "\n"; }

std::string CommandLine::RefusalText() const {
  const std::string program(kProgramName);
  // Why() is asked only of a refusal; after a successful reading the sentence is empty and both
  // lines are still written.
  const std::string why = Outcome() ? std::string() : Outcome().Why().sentence;
  // The sentence may quote an argument as typed, as ReadPort's does, so it goes through Printable
  // before reaching a terminal.
  return program + ": " + Printable(why) + "\nTry '" + program + " --help'.\n";
}

}  // namespace velmarch
