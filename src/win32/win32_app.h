// The Windows application object: common controls, Windows Sockets, then the operator dialog
// inside the match session.
#pragma once

#include <cstdint>
#include <string>

#include "program_output.h"

namespace velmarch::win32 {

class CBrantovelApp {
 public:
  // Runs the program once and returns its exit status (exit_status.h): the dialog ended, Windows
  // Sockets could not be started (after telling the operator), or the teams file, the journal or the
  // broker publication cannot be used (the reason written to output).
  static int InitInstance(std::uint16_t port, const std::string& journal, const std::string& mqttUrl,
                          const std::string& controlKeyFile, const std::string& teamsFile, IProgramOutput& output);
};

}  // namespace velmarch::win32
