// The options of the velmarch program, the same for every front end: --port, --format, --teams,
// --journal, --mqtt, --control, --help and --version.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "match_format.h"
#include "match_phase.h"
#include "option_parser.h"
#include "refusal.h"

namespace velmarch {

class CommandLine {
 public:
  // The name the program goes by in its messages.
  static constexpr std::string_view kProgramName = "velmarch";

  CommandLine();
  // The parser keeps references to the members below.
  CommandLine(const CommandLine&) = delete;
  CommandLine& operator=(const CommandLine&) = delete;

  // Reads the arguments, the program's name first; refused for anything not understood. What it
  // came to is kept as Outcome().
  const Result<void>& Parse(const std::vector<std::string>& arguments);
  const Result<void>& Outcome() const;
  // Whether the last Parse met options it does not know, such as the toolkit's own.
  bool HasUnknownOptions() const;
  bool HelpRequested() const;
  bool VersionRequested() const;
  // The port the dialog's port field starts with.
  std::uint16_t Port() const;
  // The match's format given with --format, already checked; the standard one without the option.
  const MatchFormat& Format() const;
  // The breaks' lengths given with --break, already checked; 15, 5 and 1 minutes without the option.
  const BreakLengths& Breaks() const;
  // The teams file given with --teams, read at start; empty without the option.
  const std::string& TeamsFile() const;
  // The journal file given with --journal, or empty when the match is not to be kept.
  const std::string& Journal() const;
  // The broker URL given with --mqtt, already checked; empty without the option. A build without
  // MQTT refuses the option and leaves it out of the help.
  const std::string& MqttUrlText() const;
  // The key file given with --control, or empty when the match is not to be driven from outside.
  const std::string& ControlKeyFile() const;
  // The option list for --help, under a usage line naming the program as programName.
  std::string HelpText(std::string_view programName, HelpLayout layout = HelpLayout::kColumns) const;
  // "velmarch 1.0.0.1" and a line end, for --version.
  static std::string VersionText();
  // What a refused command line prints before the program ends with status 2; control characters
  // in what was typed are written as \xNN.
  std::string RefusalText() const;

 private:
  // Declared before the parser, which stores into them.
  bool m_help = false;
  bool m_version = false;
  std::uint16_t m_port;
  MatchFormat m_format = MatchFormat::Standard();
  BreakLengths m_breaks;
  std::string m_teamsFile;
  std::string m_journal;
  std::string m_mqtt;
  std::string m_controlKeyFile;
  OptionParser m_parser;
};

}  // namespace velmarch
