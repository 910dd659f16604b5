// The application object: starts the sockets, runs the operator dialog until it ends and ends with it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "brantovel_dlg.h"

namespace velmarch {

// Starts the platform's sockets for the program; false when they cannot be started.
using SocketInitializer = std::function<bool()>;

// WSAStartup on Windows; sockets need no start-up elsewhere, so it succeeds.
bool StartSockets();

class CBrantovelApp {
 public:
  explicit CBrantovelApp(SocketInitializer startSockets = StartSockets);

  // Runs the program once inside an existing QApplication and returns its exit status:
  // 0 once the dialog has ended, 1 when the sockets could not be started, 2 when the journal
  // (if one is named) cannot be kept. Messages about the journal go to standard error. With an
  // MQTT URL the match is also published to that broker until the dialog has ended.
  int InitInstance(std::uint16_t port = CBrantovelDlg::kDefaultPort, const std::string& journal = {},
                   const std::string& mqttUrl = {});

 private:
  SocketInitializer m_startSockets;
};

}  // namespace velmarch
