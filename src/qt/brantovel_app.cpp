#include "brantovel_app.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMessageBox>

#include <utility>

#include "exit_status.h"
#include "match_session.h"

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

// Tells the operator that the sockets could not be started, captioned with the program's name,
// which Qt takes from the executable's file name; the warning icon is the one a Windows box with
// only OK shows.
void WarnSocketsFailed() {
  QMessageBox failure(QMessageBox::Warning, QCoreApplication::applicationName(),
                      QStringLiteral("Windows sockets initialization failed."), QMessageBox::Ok);
  failure.exec();
}

}  // namespace

bool StartSockets() { return true; }

CBrantovelApp::CBrantovelApp(SocketInitializer startSockets) : m_startSockets(std::move(startSockets)) {}

int CBrantovelApp::InitInstance(std::uint16_t port, const std::string& journal, const std::string& mqttUrl,
                                const std::string& controlKeyFile, const std::string& teamsFile) {
  if (!m_startSockets()) {
    WarnSocketsFailed();
    return kExitSocketsFailed;
  }
  MatchSession session(journal, mqttUrl, m_output, controlKeyFile, teamsFile);
  {
    // The dialog lives in this scope only: every run starts from its defaults, or from the journal.
    CBrantovelDlg dialog(port);
    if (!session.Attach(dialog.Console(), port)) return kExitRefused;
    RunAsMainWindow(dialog);
  }
  return session.Finish() ? kExitNormally : kExitNotSaved;
}

}  // namespace velmarch
