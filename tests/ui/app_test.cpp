// Start-up: the command line, the sockets failure message, and the dialog run modally until it ends,
// also when the process is asked to terminate.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include <csignal>

#include "brantovel_app.h"
#include "command_line.h"
#include "dialog_harness.h"
#include "termination_signals.h"

namespace velmarch::test {
namespace {

// The operator dialog, once it is shown as a top-level window.
CBrantovelDlg* ShownDialog() {
  // The list also holds hidden windows and message boxes, so both the cast and the visibility
  // check are needed; a dialog that exists but is hidden counts as not shown.
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (auto* dialog = qobject_cast<CBrantovelDlg*>(window); dialog != nullptr && dialog->isVisible()) return dialog;
  }
  return nullptr;
}

}  // namespace

// InitInstance blocks until its window is dismissed, so the tests that call it queue the
// operator's part on a zero timer first and check what was recorded once the call has returned.
class AppTest : public QObject {
  Q_OBJECT

 private slots:
  void commandLine_data();
  void commandLine();
  void socketFailureShowsTheMessageAndNoDialog();
  void dialogRunsUntilItEnds_data();
  void dialogRunsUntilItEnds();
};

void AppTest::commandLine_data() {
  QTest::addColumn<QStringList>("options");
  QTest::addColumn<bool>("accepted");
  QTest::addColumn<int>("port");
  QTest::addColumn<QString>("error");
  // A refused row's port is a filler that is not compared, and its error is only the start of the
  // expected message. 49999 and 50000 lie either side of the upper limit; 0 is accepted, but an
  // empty value is not.
  QTest::newRow("no options") << QStringList{} << true << 8182 << "";
  QTest::newRow("a port") << QStringList{"--port", "9000"} << true << 9000 << "";
  QTest::newRow("port with =") << QStringList{"--port=0"} << true << 0 << "";
  QTest::newRow("highest port") << QStringList{"--port", "49999"} << true << 49999 << "";
  QTest::newRow("port too high") << QStringList{"--port", "50000"} << false << 0 << "Invalid port '50000'";
  QTest::newRow("negative port") << QStringList{"--port", "-1"} << false << 0 << "Invalid port '-1'";
  QTest::newRow("not a number") << QStringList{"--port", "80x"} << false << 0 << "Invalid port '80x'";
  QTest::newRow("empty port") << QStringList{"--port="} << false << 0 << "Invalid port ''";
  QTest::newRow("missing value") << QStringList{"--port"} << false << 0 << "Missing value";
  QTest::newRow("unknown option") << QStringList{"--colour"} << false << 0 << "Unknown option";
  QTest::newRow("stray argument") << QStringList{"8182"} << false << 0 << "Unexpected argument '8182'";
}

void AppTest::commandLine() {
  QFETCH(QStringList, options);
  QFETCH(bool, accepted);
  QFETCH(int, port);
  QFETCH(QString, error);
  CommandLine commandLine;

  // The first entry stands for the program's name: the stray argument row expects the complaint to
  // be about 8182, not about this word.
  QCOMPARE(commandLine.Parse(QStringList{"velmarch"} + options), accepted);

  if (accepted) {
    QCOMPARE(commandLine.Port(), std::uint16_t(port));
    QCOMPARE(commandLine.ErrorText(), QString());
  } else {
    QVERIFY2(commandLine.ErrorText().startsWith(error), qPrintable(commandLine.ErrorText()));
  }
}

void AppTest::socketFailureShowsTheMessageAndNoDialog() {
  CBrantovelApp app([] { return false; });
  QString text;
  QString caption;
  bool onlyOk = false;
  // Starts true, so that the test fails if the timer's part never looked for the dialog.
  bool dialogShown = true;
  // Queued before InitInstance, because the message box runs its own event loop inside that call
  // and the timer fires there. The click comes last, since it closes the box that the other lines
  // read.
  QTimer::singleShot(0, this, [&] {
    auto* box = WaitForModal<QMessageBox>();
    if (box == nullptr) return;
    text = box->text();
    caption = box->windowTitle();
    onlyOk = box->buttons().size() == 1 && box->button(QMessageBox::Ok) != nullptr;
    dialogShown = ShownDialog() != nullptr;
    box->button(QMessageBox::Ok)->click();
  });

  QCOMPARE(app.InitInstance(0), 1);
  QCOMPARE(text, QStringLiteral("Windows sockets initialization failed."));
  QCOMPARE(caption, QStringLiteral("app_test"));
  QVERIFY(onlyOk);
  QVERIFY(!dialogShown);
}

void AppTest::dialogRunsUntilItEnds_data() {
  QTest::addColumn<int>("signal");
  // 0 stands for no signal: the test then closes the window itself.
  QTest::newRow("closed by the operator") << 0;
  QTest::newRow("SIGTERM") << SIGTERM;
  QTest::newRow("SIGINT while the period question is open") << SIGINT;
}

void AppTest::dialogRunsUntilItEnds() {
  QFETCH(int, signal);
  const TerminationSignals terminationSignals([] { QApplication::closeAllWindows(); });
  CBrantovelApp app([] { return true; });
  std::uint16_t port = 0;
  QTimer::singleShot(0, this, [&] {
    CBrantovelDlg* dialog = nullptr;
    // The assignment inside the condition keeps the dialog found by the last poll. On a timeout
    // port stays 0, which the check after InitInstance reports.
    if (!QTest::qWaitFor([&] { return (dialog = ShownDialog()); })) return;
    port = dialog->ServerPort();
    if (signal == 0) {
      dialog->close();
    } else if (signal == SIGINT) {
      // The question is answered by nobody: the signal must end it and the dialog behind it.
      QTimer::singleShot(0, [] {
        // This timer must be queued before the period is chosen, because the question that choice
        // opens blocks until it is closed.
        if (WaitForModal<QMessageBox>() != nullptr) {
          std::raise(SIGINT);
        }
      });
      auto* periods = dialog->findChild<QComboBox*>(QStringLiteral("IDC_PERIOD"));
      periods->setCurrentIndex(1);
      // Setting the index from code does not emit activated, which Qt keeps for a user's choice,
      // so the test emits it by hand.
      emit periods->activated(1);
    } else {
      std::raise(signal);
    }
  });

  QCOMPARE(app.InitInstance(0), 0);
  QVERIFY(port != 0);
  // Neither the dialog nor the question may outlive the call, whichever way it was ended.
  QCOMPARE(ShownDialog(), nullptr);
  QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

}  // namespace velmarch::test

QTEST_MAIN(velmarch::test::AppTest)
#include "app_test.moc"
