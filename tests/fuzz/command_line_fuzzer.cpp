// The command line on any arguments (the input split at NUL bytes, as argv cannot hold them): it
// never crashes, a refusal says why, an accepted one holds values in range, and reading the same
// arguments again gives the same result.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "command_line.h"
#include "fuzz_check.h"
#include "dialog_template.h"

#ifdef VELMARCH_WITH_MQTT
#include "mqtt_url.h"
#endif

using velmarch::fuzz::Require;

namespace {

// The program's name, then one argument per NUL-separated piece of the input; none for no input.
std::vector<std::string> Arguments(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> arguments{"velmarch"};
  if (size == 0) return arguments;
  arguments.emplace_back();
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      arguments.emplace_back();
    } else {
      arguments.back() += static_cast<char>(data[i]);
    }
  }
  return arguments;
}

// What an accepted command line holds.
void CheckAccepted(const velmarch::CommandLine& commandLine) {
  Require(commandLine.Outcome().Ok(), "an accepted command line has no refusal");
  Require(!commandLine.HasUnknownOptions(), "unknown options are refused");
  Require(commandLine.Port() <= velmarch::FieldMaximum(velmarch::kPortField),
          "the port is one the dialog accepts");
  const velmarch::MatchFormatParse format = velmarch::MatchFormat::Parse(commandLine.Format().Name());
  Require(format && *format == commandLine.Format(), "the format reads back from its own name");
#ifdef VELMARCH_WITH_MQTT
  if (!commandLine.MqttUrlText().empty()) {
    Require(velmarch::ParseMqttUrl(commandLine.MqttUrlText()).Ok(), "the kept MQTT URL parses");
  }
#endif
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> arguments = Arguments(data, size);
  velmarch::CommandLine commandLine;
  const bool accepted = commandLine.Parse(arguments).Ok();
  if (accepted) {
    CheckAccepted(commandLine);
  } else {
    Require(!commandLine.Outcome().Why().sentence.empty(), "a refused command line says why");
  }

  // A second reading starts from the defaults, so it must come out the same.
  const velmarch::Result<void> outcome = commandLine.Outcome();
  const std::uint16_t port = commandLine.Port();
  const std::string journal = commandLine.Journal();
  const std::string teams = commandLine.TeamsFile();
  const std::string mqtt = commandLine.MqttUrlText();
  const velmarch::MatchFormat format = commandLine.Format();
  Require(commandLine.Parse(arguments) == outcome &&
              commandLine.Port() == port && commandLine.Format() == format && commandLine.Journal() == journal &&
              commandLine.TeamsFile() == teams && commandLine.MqttUrlText() == mqtt,
          "reading the same arguments again gives the same result");
  return 0;
}
