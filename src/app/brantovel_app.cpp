#include "brantovel_app.h"

#include <QCoreApplication>
#include <QMessageBox>

#include <utility>

#ifdef _WIN32
#include <winsock2.h>
#endif

namespace velmarch {

bool StartSockets() {
#ifdef _WIN32
  WSADATA data;
  return WSAStartup(MAKEWORD(1, 1), &data) == 0;
#else
  return true;
#endif
}

CBrantovelApp::CBrantovelApp(SocketInitializer startSockets) : m_startSockets(std::move(startSockets)) {}

int CBrantovelApp::InitInstance(std::uint16_t port) {
  if (!m_startSockets()) {
    // Captioned with the program's name, which Qt takes from the executable's file name.
    QMessageBox failure(QMessageBox::NoIcon, QCoreApplication::applicationName(),
                        QStringLiteral("Windows sockets initialization failed."), QMessageBox::Ok);
    failure.exec();
    return 1;
  }
  // The dialog lives in this scope only: every run starts from its defaults and stores nothing.
  CBrantovelDlg dialog(port);
  dialog.exec();
  return 0;
}

}  // namespace velmarch
