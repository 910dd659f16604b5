#include "brantovel_app.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMessageBox>

#include <cstdio>
#include <memory>
#include <utility>

#include "broker_publication.h"
#include "journal_link.h"

#ifdef _WIN32
#include <winsock2.h>
#endif

namespace velmarch {
namespace {

// Runs the dialog as the program's main window until it ends and returns its result, as exec()
// does, but without making it modal: a modal window is mapped as a transient dialog under X11,
// and many taskbars then show no button for the program.
int RunAsMainWindow(QDialog& dialog) {
  QEventLoop loop;
  QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::exit);
  dialog.show();
  return dialog.isVisible() ? loop.exec(QEventLoop::DialogExec) : dialog.result();
}

}  // namespace

bool StartSockets() {
#ifdef _WIN32
  WSADATA data;
  return WSAStartup(MAKEWORD(1, 1), &data) == 0;
#else
  return true;
#endif
}

CBrantovelApp::CBrantovelApp(SocketInitializer startSockets) : m_startSockets(std::move(startSockets)) {}

int CBrantovelApp::InitInstance(std::uint16_t port, const std::string& journal, const std::string& mqttUrl) {
  if (!m_startSockets()) {
    // Captioned with the program's name, which Qt takes from the executable's file name; the
    // warning icon is the one a Windows box with only OK shows.
    QMessageBox failure(QMessageBox::Warning, QCoreApplication::applicationName(),
                        QStringLiteral("Windows sockets initialization failed."), QMessageBox::Ok);
    failure.exec();
    return 1;
  }
  // Outlives the dialog, whose console feeds it; says "offline" once the dialog has gone.
  BrokerPublication publication(mqttUrl);
  // Declared before the dialog, so that it outlives every publication and saves the last one.
  std::unique_ptr<JournalWriter> journalWriter;
  // The dialog lives in this scope only: every run starts from its defaults, or from the journal.
  CBrantovelDlg dialog(port);
  if (!journal.empty()) {
    journalWriter = ConnectJournal(journal, dialog.Console(), [](const std::string& line) {
      std::fprintf(stderr, "velmarch: %s\n", line.c_str());
    });
    if (!journalWriter) return 2;
  }
  publication.Follow(dialog.Console());
  RunAsMainWindow(dialog);
  return 0;
}

}  // namespace velmarch
