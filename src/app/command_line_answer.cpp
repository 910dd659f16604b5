/*
 * Tests a parsed command line for a refusal, then help, then version; the first that applies is
 * written and decides the exit status.
 */
#include "command_line_answer.h"

#include "exit_status.h"

namespace velmarch {

std::optional<int> AnswerCommandLine(const CommandLine& commandLine, std::string_view programName,
                                     IProgramOutput& output) {
  // Comes first so that a refusal outranks any help or version request.
  if (!commandLine.Outcome()) {
    output.Write(commandLine.RefusalText(), true);
    return kExitRefused;
  }
  // With both help and version requested, only the help is written.
  if (commandLine.HelpRequested()) {
    output.WriteLaidOut(commandLine.HelpText(programName, HelpLayout::kColumns),
                        commandLine.HelpText(programName, HelpLayout::kStacked));
    return kExitNormally;
  }
  if (commandLine.VersionRequested()) {
    output.Write(CommandLine::VersionText(), false);
    return kExitNormally;
  }
  return std::nullopt;
}

}  // namespace velmarch
