// The Windows application object: common controls, Windows Sockets, then the operator dialog.
#pragma once

#include <cstdint>
#include <string>

namespace velmarch::win32 {

class CBrantovelApp {
 public:
  // Runs the program once and returns its exit status: 0 once the dialog has ended, 1 when
  // Windows Sockets could not be started (after telling the operator), 2 when the journal given
  // cannot be kept. With an MQTT URL the match is also published to that broker until the dialog has ended.
  static int InitInstance(std::uint16_t port, const std::string& journal, const std::string& mqttUrl);
};

}  // namespace velmarch::win32
