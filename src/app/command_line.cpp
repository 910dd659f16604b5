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

// Takes a port of digits only, 0 to kHighestPort; the error text otherwise.
std::string ReadPort(std::string_view text, std::uint16_t& port) {
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > unsigned{kHighestPort}) {
    return "Invalid port '" + std::string(text) + "': give a whole number from 0 to " + std::to_string(kHighestPort) +
           ".";
  }
  port = static_cast<std::uint16_t>(value);
  return {};
}

// Takes the breaks' lengths as ParseBreakLengths reads them; its refusal otherwise.
std::string ReadBreaks(std::string_view text, BreakLengths& breaks) {
  const BreakLengthsParse parsed = ParseBreakLengths(text);
  if (!parsed.lengths) return parsed.error;
  breaks = *parsed.lengths;
  return {};
}

// Takes a format as MatchFormat::Parse reads it; its refusal otherwise.
std::string ReadFormat(std::string_view text, MatchFormat& format) {
  MatchFormatParse parsed = MatchFormat::Parse(text);
  if (!parsed.format) return parsed.error;
  format = std::move(*parsed.format);
  return {};
}

// Takes the file name of an option; the error text for an empty one.
std::string ReadFileName(std::string_view option, std::string_view text, std::string& file) {
  if (text.empty()) return "Give --" + std::string(option) + " the name of a file.";
  file = text;
  return {};
}

#ifdef VELMARCH_WITH_MQTT
constexpr std::string_view kMqttHelp = "Also publishes the match to an MQTT broker: mqtt://HOST[:PORT]/PREFIX.";

// Takes a well-formed mqtt://HOST[:PORT]/PREFIX; the error text otherwise.
std::string ReadMqttUrl(std::string_view text, std::string& url) {
  const MqttUrlResult result = ParseMqttUrl(text);
  if (!result.url) return result.error;
  url = text;
  return {};
}
#else
// Not in the help: a build without MQTT only refuses the option, saying why rather than calling it unknown.
constexpr std::string_view kMqttHelp = {};

// Refuses any URL.
std::string ReadMqttUrl(std::string_view, std::string&) { return "--mqtt is not available in this build"; }
#endif

// The text with every control character written as \xNN, so that what was typed is shown and a
// terminal never acts on it.
std::string Printable(std::string_view text) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string printable;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      printable += {'\\', 'x', kDigits[byte >> 4], kDigits[byte & 0xf]};
    } else {
      printable += c;
    }
  }
  return printable;
}

}  // namespace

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
                    [this](std::string_view text) { return ReadPort(text, m_port); });
  m_parser.AddValue("format", "FORMAT",
                    "The match's periods, NxM[+2xE][+pen]: such as 2x40, 4x10 or 2x45+2x15+pen (default " +
                        std::string(MatchFormat::kStandardName) + ").",
                    [this](std::string_view text) { return ReadFormat(text, m_format); });
  m_parser.AddValue("break", "MINUTES",
                    "Half-time's minutes, 1 to 60 (default 15), or HALF,EXTRA,SHORT such as 15,5,1 to set the "
                    "breaks before extra time (5) and between its periods and before penalties (1) too.",
                    [this](std::string_view text) { return ReadBreaks(text, m_breaks); });
  m_parser.AddValue("teams", "FILE", "Takes the teams' names, colours and squads from the JSON file FILE.",
                    [this](std::string_view text) { return ReadFileName("teams", text, m_teamsFile); });
  m_parser.AddValue("journal", "FILE",
                    "Keeps the match in FILE and opens with the match saved there (its folder must exist).",
                    [this](std::string_view text) { return ReadFileName("journal", text, m_journal); });
  m_parser.AddValue("mqtt", "URL", kMqttHelp, [this](std::string_view text) { return ReadMqttUrl(text, m_mqtt); });
  m_parser.AddValue("control", "KEYFILE",
                    "Lets clients with the key in KEYFILE drive the match over HTTP (a missing KEYFILE is made).",
                    [this](std::string_view text) { return ReadFileName("control", text, m_controlKeyFile); });
}

// Each reading starts from the defaults.
bool CommandLine::Parse(const std::vector<std::string>& arguments) {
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

std::string CommandLine::ErrorText() const { return m_parser.ErrorText(); }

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
  return program + ": " + Printable(ErrorText()) + "\nTry '" + program + " --help'.\n";
}

}  // namespace velmarch
