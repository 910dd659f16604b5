#include "brantovel_app.h"

#include <QCoreApplication>
#include <QMessageBox>

#include <utility>

#include "broker_publication.h"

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

int CBrantovelApp::InitInstance(std::uint16_t port, const std::string& mqttUrl) {
  if (!m_startSockets()) {
    // Captioned with the program's name, which Qt takes from the executable's file name.
    QMessageBox failure(QMessageBox::NoIcon, QCoreApplication::applicationName(),
                        QStringLiteral("Windows sockets initialization failed."), QMessageBox::Ok);
    failure.exec();
    return 1;
  }
  // Outlives the dialog, whose console feeds it; says "offline" once the dialog has gone.
  BrokerPublication publication(mqttUrl);
  // The dialog lives in this scope only: every run starts from its defaults and stores nothing.
  CBrantovelDlg dialog(port);
  publication.Follow(dialog.Console());
  dialog.exec();
  return 0;
}

}  // namespace velmarch
