// Start-up: the sockets failure message, the dialog run as the main window until it ends, also when the
// process is asked to terminate, and the journal: restored into the real dialog, its last change
// saved by the time the program ends, and a folder it cannot use refused before any dialog.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

#include <csignal>

#include "brantovel_app.h"
#include "dialog_harness.h"
#include "local_instant.h"
#include "match_journal.h"
#include "scratch_folder.h"
#include "termination_signals.h"

namespace velmarch::test {
namespace {

// The operator dialog, once it is shown as a top-level window.
CBrantovelDlg* ShownDialog() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (auto* dialog = qobject_cast<CBrantovelDlg*>(window); dialog != nullptr && dialog->isVisible()) return dialog;
  }
  return nullptr;
}

}  // namespace

class AppTest : public QObject {
  Q_OBJECT

 private slots:
  void socketFailureShowsTheMessageAndNoDialog();
  void dialogRunsUntilItEnds_data();
  void dialogRunsUntilItEnds();
  void journalIsRestoredAndHoldsTheLastChangeAtTheEnd();
  void journalInAMissingFolderEndsWithStatusTwoAndNoDialog();
};

void AppTest::socketFailureShowsTheMessageAndNoDialog() {
  CBrantovelApp app([] { return false; });
  QString text;
  QString caption;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  bool onlyOk = false;
  bool dialogShown = true;
  QTimer::singleShot(0, this, [&] {
    auto* box = WaitForModal<QMessageBox>();
    if (box == nullptr) return;
    text = box->text();
    caption = box->windowTitle();
    icon = box->icon();
    onlyOk = box->buttons().size() == 1 && box->button(QMessageBox::Ok) != nullptr;
    dialogShown = ShownDialog() != nullptr;
    box->button(QMessageBox::Ok)->click();
  });

  QCOMPARE(app.InitInstance(0), 1);
  QCOMPARE(text, QStringLiteral("Windows sockets initialization failed."));
  QCOMPARE(caption, QStringLiteral("app_test"));
  QCOMPARE(icon, QMessageBox::Warning);  // as a box with only OK shows it on Windows
  QVERIFY(onlyOk);
  QVERIFY(!dialogShown);
}

void AppTest::dialogRunsUntilItEnds_data() {
  QTest::addColumn<int>("signal");
  QTest::newRow("closed by the operator") << 0;
  QTest::newRow("SIGTERM") << SIGTERM;
  QTest::newRow("SIGINT while the period question is open") << SIGINT;
}

void AppTest::dialogRunsUntilItEnds() {
  QFETCH(int, signal);
  const TerminationSignals terminationSignals([] { QApplication::closeAllWindows(); });
  CBrantovelApp app([] { return true; });
  std::uint16_t port = 0;
  bool normalWindow = false;
  QTimer::singleShot(0, this, [&] {
    CBrantovelDlg* dialog = nullptr;
    if (!QTest::qWaitFor([&] { return (dialog = ShownDialog()); })) return;
    port = dialog->ServerPort();
    // A modal dialog window has no taskbar button under many X11 desktops.
    normalWindow = dialog->windowType() == Qt::Window && !dialog->isModal();
    if (signal == 0) {
      dialog->close();
    } else if (signal == SIGINT) {
      // The question is answered by nobody: the signal must end it and the dialog behind it.
      QTimer::singleShot(0, [] {
        if (WaitForModal<QMessageBox>() != nullptr) {
          std::raise(SIGINT);
        }
      });
      auto* periods = dialog->findChild<QComboBox*>(QStringLiteral("IDC_PERIOD"));
      periods->setCurrentIndex(1);
      emit periods->activated(1);
    } else {
      std::raise(signal);
    }
  });

  QCOMPARE(app.InitInstance(0), 0);
  QVERIFY(port != 0);
  QVERIFY(normalWindow);
  QCOMPARE(ShownDialog(), nullptr);
  QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void AppTest::journalIsRestoredAndHoldsTheLastChangeAtTheEnd() {
  const ScratchFolder folder;
  const auto journal = folder.Path() / "match.json";
  const MatchState saved{2, OnMatchDay(20, 47, 10), 2, 1, 4};
  QVERIFY(SaveJournal(journal, saved).Ok());
  CBrantovelApp app([] { return true; });
  int shownPeriod = -1;
  int shownScore1 = -1;
  QTimer::singleShot(0, this, [&] {
    CBrantovelDlg* dialog = nullptr;
    if (!QTest::qWaitFor([&] { return (dialog = ShownDialog()); })) return;
    shownPeriod = dialog->findChild<QComboBox*>(QStringLiteral("IDC_PERIOD"))->currentIndex();
    shownScore1 = dialog->findChild<QSpinBox*>(QStringLiteral("IDC_SCORE1"))->value();
    dialog->findChild<QSpinBox*>(QStringLiteral("IDC_SCORE2"))->setValue(3);
    dialog->close();
  });

  QCOMPARE(app.InitInstance(0, journal.string()), 0);
  QCOMPARE(shownPeriod, 2);
  QCOMPARE(shownScore1, 2);
  const JournalLoad load = LoadJournal(journal);
  QCOMPARE(load.outcome, JournalLoad::Outcome::kRestored);
  QVERIFY(WithoutRecords(load.match) == (MatchState{2, saved.start, 2, 3, 4}));
}

void AppTest::journalInAMissingFolderEndsWithStatusTwoAndNoDialog() {
  const ScratchFolder folder;
  CBrantovelApp app([] { return true; });
  bool dialogShown = false;
  QTimer timer;
  connect(&timer, &QTimer::timeout, this, [&] { dialogShown = dialogShown || ShownDialog() != nullptr; });
  timer.start(10);

  QCOMPARE(app.InitInstance(0, (folder.Path() / "missing" / "match.json").string()), 2);
  QVERIFY(!dialogShown);
  QCOMPARE(ShownDialog(), nullptr);
}

}  // namespace velmarch::test

QTEST_MAIN(velmarch::test::AppTest)
#include "app_test.moc"
