// The application object: starts the sockets, runs the operator dialog until it ends and ends with it.
#pragma once

#include <cstdint>
#include <functional>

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
  // 0 once the dialog has ended, 1 when the sockets could not be started.
  int InitInstance(std::uint16_t port = CBrantovelDlg::kDefaultPort);

 private:
  SocketInitializer m_startSockets;
};

}  // namespace velmarch
