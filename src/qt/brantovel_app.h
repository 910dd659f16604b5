// The application object: runs the operator dialog inside the match session until it ends.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "brantovel_dlg.h"
#include "standard_streams.h"

namespace velmarch {

// Starts the platform's sockets for the program; false when they cannot be started.
using SocketInitializer = std::function<bool()>;

// Sockets need no start-up on this platform; tests hand in one that fails to reach the failure path.
bool StartSockets();

class CBrantovelApp {
 public:
  explicit CBrantovelApp(SocketInitializer startSockets = StartSockets);

  // Runs the program once inside an existing QApplication and returns its exit status (exit_status.h):
  // the dialog ended, the sockets failed (after a message box), or the teams file, the journal or
  // the broker publication cannot be used (the reason on standard error). With an MQTT URL the match is
  // also published to that broker until the dialog has ended.
  int InitInstance(std::uint16_t port = CBrantovelDlg::kDefaultPort, const std::string& journal = {},
                   const std::string& mqttUrl = {}, const std::string& controlKeyFile = {},
                   const std::string& teamsFile = {});

 private:
  SocketInitializer m_startSockets;
  StandardStreams m_output;
};

}  // namespace velmarch
