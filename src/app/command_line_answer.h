// What the program does with a command line before any window: the help, the version or a refusal.
#pragma once

#include <optional>
#include <string_view>

#include "command_line.h"
#include "program_output.h"

namespace velmarch {

// After commandLine's Parse: writes the help (in both layouts, under a usage line naming
// programName), the version or the refusal to output. The exit status when the program ends here,
// nothing when it goes on to run.
std::optional<int> AnswerCommandLine(const CommandLine& commandLine, std::string_view programName,
                                     IProgramOutput& output);

}  // namespace velmarch
