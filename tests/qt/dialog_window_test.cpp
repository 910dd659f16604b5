// The real dialog as a window: its controls and tab order, the server switch, the close box and the
// program's own close that end it, the About box, and the server stopped before the dialog goes.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <memory>

#include "dialog_harness.h"
#include "local_instant.h"
#include "loopback_http.h"
#include "state_poller.h"

namespace velmarch::test {

// Drives the dialog through shown windows, clicks, keys and close events, then compares its
// widgets with ServerPort() and with what answers on that port. The class has no fields, so each
// test builds its own dialog and carries nothing over to the next. Qt Test runs the private slots
// as tests, and a slot ending in _data fills the table for its namesake, which then runs once per
// row. Where a test needs the port after a stop, it saves the number while the server runs,
// because ServerPort() drops to 0.
class DialogWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void opensWithTheControlsInTemplateOrder();
  void resizingMovesNoControl();
  void runAtPortStartsAndStopsTheServer();
  void secondServerOnAPortUnticksTheBoxAndSaysSoInTheTitle();
  void closingEndsTheDialogAndStopsTheServer_data();
  void closingEndsTheDialogAndStopsTheServer();
  void enterOnTheUpdateButtonPressesIt();
  void f1ShowsTheAboutBoxWhileTheClockRuns();
  void serverIsJoinedBeforeTheDialogGoes_data();
  void serverIsJoinedBeforeTheDialogGoes();
};

void DialogWindowTest::opensWithTheControlsInTemplateOrder() {
  DialogHarness h;
  h.dialog.show();
  // QApplication::focusWidget() is null until the window is active, so the focus check further
  // down depends on this wait.
  QVERIFY(QTest::qWaitForWindowActive(&h.dialog));

  QCOMPARE(h.dialog.windowTitle(), QStringLiteral("Velmarch"));
  QVERIFY(h.dialog.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
  QVERIFY(!h.dialog.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  const QList<QSize> iconSizes = h.dialog.windowIcon().availableSizes();
  for (const int side : {16, 24, 32, 48, 256}) {
    QVERIFY2(iconSizes.contains(QSize(side, side)), qPrintable(QString::number(side)));
  }
  QCOMPARE(h.PeriodBox()->count(), 3);
  QCOMPARE(h.PeriodBox()->itemText(0), QStringLiteral("No time"));
  QCOMPARE(h.PeriodBox()->itemText(1), QStringLiteral("Time 1"));
  QCOMPARE(h.PeriodBox()->itemText(2), QStringLiteral("Time 2"));
  QCOMPARE(h.PeriodBox()->currentIndex(), 0);
  QVERIFY(h.ClockFace()->isReadOnly());
  QVERIFY(Find<QCheckBox>(h.dialog, "IDC_RUN_AT_PORT")->isChecked());
  // The port can be edited only while the server is stopped; the box is ticked here, so the field
  // is locked.
  QVERIFY(!h.Field("IDC_PORT")->isEnabled());
  QCOMPARE(QApplication::focusWidget(), h.PeriodBox());
  QVERIFY(h.dialog.findChildren<QPushButton*>().size() == 1);  // no OK or Cancel button
  for (QLabel* label : h.dialog.findChildren<QLabel*>()) {
    if (label->text() == QStringLiteral("Score")) QVERIFY(label->alignment().testFlag(Qt::AlignRight));
  }

  const QStringList templateOrder{"IDC_PERIOD",       "IDC_CLOCK",    "IDC_START_HOUR",        "IDC_START_MIN",
                                  "IDC_START_SEC",    "IDC_START_TENTHS", "IDC_ADDITIONAL", "IDC_UPDATE_ADDITIONAL",
                                  "IDC_SCORE1",       "IDC_SCORE2",   "IDC_RUN_AT_PORT",       "IDC_PORT"};
  QStringList tabOrder;
  // The focus chain is a ring that also holds widgets Tab skips and inner parts of controls, so
  // only Tab stops named IDC_ are kept. The walk starts at the period box, records it once and
  // ends on coming back to it. It looks at the focus policy, not at whether a control is enabled,
  // so the locked IDC_PORT still counts.
  QWidget* widget = h.PeriodBox();
  do {
    const bool tabbed = (widget->focusPolicy() & Qt::TabFocus) != 0;
    if (tabbed && widget->objectName().startsWith(QStringLiteral("IDC_"))) tabOrder << widget->objectName();
    widget = widget->nextInFocusChain();
  } while (widget != h.PeriodBox());
  QCOMPARE(tabOrder, templateOrder);
}

void DialogWindowTest::resizingMovesNoControl() {
  DialogHarness h;
  h.dialog.show();
  // Positions are relative to the parent. A child that first appeared after the resize would be
  // compared with a default QRect.
  QMap<QWidget*, QRect> before;
  for (QWidget* child : h.dialog.findChildren<QWidget*>()) before[child] = child->geometry();

  h.dialog.resize(h.dialog.size() * 2);
  // Lets layout work posted by the resize run before the positions are compared.
  QCoreApplication::processEvents();

  for (QWidget* child : h.dialog.findChildren<QWidget*>()) QCOMPARE(child->geometry(), before[child]);
}

void DialogWindowTest::runAtPortStartsAndStopsTheServer() {
  DialogHarness h;
  h.dialog.show();
  auto* runAtPort = Find<QCheckBox>(h.dialog, "IDC_RUN_AT_PORT");
  const std::uint16_t port = h.dialog.ServerPort();
  QVERIFY(port != 0);
  QVERIFY(GetBody(port, "/state"));

  runAtPort->click();
  QVERIFY(!runAtPort->isChecked());
  QCOMPARE(h.dialog.ServerPort(), std::uint16_t{0});
  QVERIFY(h.Field("IDC_PORT")->isEnabled());
  // Asks on the saved number, since ServerPort() now gives 0.
  QVERIFY(!GetBody(port, "/state"));

  runAtPort->click();
  QVERIFY(runAtPort->isChecked());
  QVERIFY(h.dialog.ServerPort() != 0);
  QVERIFY(!h.Field("IDC_PORT")->isEnabled());
  // The port is read anew, so the test does not depend on the restart getting the same number.
  QVERIFY(GetBody(h.dialog.ServerPort(), "/state"));
}

// A second copy on the same port showed the box ticked and served nothing, while the first copy's
// match answered on the port: the scoreboards followed the wrong match and nothing said so.
void DialogWindowTest::secondServerOnAPortUnticksTheBoxAndSaysSoInTheTitle() {
  // Stays alive to the end of the test, which keeps its port taken.
  DialogHarness first;
  first.dialog.show();
  const std::uint16_t taken = first.dialog.ServerPort();
  QVERIFY(taken != 0);
  // Declared before the dialog, so it is destroyed after it.
  ManualClock clock;
  CBrantovelDlg dialog(taken, clock.Source());
  dialog.show();
  auto* runAtPort = Find<QCheckBox>(dialog, "IDC_RUN_AT_PORT");
  QSpinBox* portField = Find<QSpinBox>(dialog, "IDC_PORT");

  QVERIFY(!runAtPort->isChecked());
  QVERIFY(portField->isEnabled());
  QCOMPARE(dialog.ServerPort(), std::uint16_t{0});
  QCOMPARE(dialog.windowTitle(), QStringLiteral("Velmarch - port %1 is in use").arg(taken));
  QCOMPARE(QApplication::activeModalWidget(), nullptr);  // no message box

  // The operator picks another port and ticks the box: the title is the caption again.
  portField->setValue(0);
  runAtPort->click();
  QVERIFY(runAtPort->isChecked());
  // The field holds 0, which asks the system for any free port; a nonzero number here is the port
  // really bound.
  QVERIFY(dialog.ServerPort() != 0);
  QVERIFY(!portField->isEnabled());
  QCOMPARE(dialog.windowTitle(), QStringLiteral("Velmarch"));
}

void DialogWindowTest::closingEndsTheDialogAndStopsTheServer_data() {
  QTest::addColumn<bool>("closeBox");
  QTest::newRow("close box") << true;
  QTest::newRow("closed by the program, as on SIGTERM") << false;
}

void DialogWindowTest::closingEndsTheDialogAndStopsTheServer() {
  QFETCH(bool, closeBox);
  DialogHarness h;
  // No QDialog result code is -1 (Rejected is 0, Accepted is 1), so a finished signal that never
  // came fails the comparison.
  int finished = -1;
  connect(&h.dialog, &QDialog::finished, this, [&](int code) { finished = code; });
  h.dialog.show();
  const std::uint16_t port = h.dialog.ServerPort();
  QVERIFY(port != 0);

  if (closeBox) {
    QCloseEvent close;  // as the window system sends it for the close box
    QSpontaneKeyEvent::setSpontaneous(&close);
    qApp->notify(&h.dialog, &close);  // sendEvent would clear the spontaneous flag
  } else {
    QApplication::closeAllWindows();
  }

  QCOMPARE(finished, int(QDialog::Rejected));
  QVERIFY(!h.dialog.isVisible());
  QCOMPARE(h.dialog.ServerPort(), std::uint16_t{0});
  QVERIFY(PortIsFree(port));
}

void DialogWindowTest::enterOnTheUpdateButtonPressesIt() {
  DialogHarness h;
  h.dialog.show();
  h.Field("IDC_ADDITIONAL")->setValue(3);
  auto* update = Find<QPushButton>(h.dialog, "IDC_UPDATE_ADDITIONAL");
  // With both flags off, QDialog's default-button handling plays no part in the Return key sent
  // below.
  QVERIFY(!update->isDefault());
  QVERIFY(!update->autoDefault());
  QVERIFY(QTest::qWaitForWindowActive(&h.dialog));
  update->setFocus();

  QTest::keyClick(update, Qt::Key_Return);

  QVERIFY(h.dialog.isVisible());
  // The 3 set in the field must have reached the match state, with the dialog still open.
  QCOMPARE(h.dialog.GetMatchSnapshot().state.additionalMinutes, 3);
}

void DialogWindowTest::f1ShowsTheAboutBoxWhileTheClockRuns() {
  DialogHarness h;
  h.dialog.show();
  QVERIFY(QTest::qWaitForWindowActive(&h.dialog));
  QAction* about = nullptr;
  for (QAction* action : h.dialog.actions()) {
    if (action->text() == QStringLiteral("&About Velmarch...")) about = action;
  }
  QVERIFY(about != nullptr);
  QCOMPARE(about->shortcut(), QKeySequence(Qt::Key_F1));
  QCOMPARE(h.dialog.contextMenuPolicy(), Qt::ActionsContextMenu);

  QString title;
  QStringList texts;
  bool hasIcon = false;
  bool okIsDefault = false;
  bool refreshedWhileOpen = false;
  // Queued before the key press because the modal box runs its own event loop inside that call;
  // the lambda runs there. It only stores what it sees, since a failing QVERIFY would return from
  // the lambda and not from the test.
  QTimer::singleShot(0, this, [&] {
    auto* box = WaitForModal<QDialog>();
    // With no box the title stays empty and the flags false, so the checks at the end fail.
    if (box == nullptr) return;
    title = box->windowTitle();
    for (QLabel* label : box->findChildren<QLabel*>()) {
      if (!label->text().isEmpty()) texts << label->text();
      hasIcon = hasIcon || !label->pixmap().isNull();
    }
    auto* ok = box->findChild<QPushButton*>(QStringLiteral("IDOK"));
    okIsDefault = ok != nullptr && ok->isDefault() && ok->text() == QStringLiteral("OK");
    // The emptied face can show "---" again only if the dialog's refresh still runs behind the
    // open box.
    h.ClockFace()->clear();
    refreshedWhileOpen = QTest::qWaitFor([&] { return h.ClockFace()->text() == QStringLiteral("---"); });
    // Closes the box, which lets the F1 key press below return.
    QTest::keyClick(box, Qt::Key_Return);
  });

  QTest::keyClick(&h.dialog, Qt::Key_F1);

  QCOMPARE(title, QStringLiteral("About Velmarch"));
  // Exactly one label with text is allowed: a second one would lengthen the list and fail.
  QCOMPARE(texts, QStringList{QStringLiteral("Velmarch, Version 1.0")});
  QVERIFY(hasIcon);
  QVERIFY(okIsDefault);
  QVERIFY(refreshedWhileOpen);
  QVERIFY(h.dialog.isVisible());
}

void DialogWindowTest::serverIsJoinedBeforeTheDialogGoes_data() {
  QTest::addColumn<bool>("closeFirst");
  QTest::newRow("closed, then destroyed") << true;
  // Without a close() first, stopping the server is left to the destruction of the dialog.
  QTest::newRow("destroyed while open") << false;
}

// A client keeps asking for the state while the dialog goes: the server thread must be joined
// before the dialog's memory is freed (AddressSanitizer reports a GetState on freed memory), no
// reply may be cut short, and the port must be free afterwards.
void DialogWindowTest::serverIsJoinedBeforeTheDialogGoes() {
  QFETCH(bool, closeFirst);
  ManualClock clock;
  clock.Set(OnMatchDay(15, 0, 0));
  // The callback returns true at once and shows nothing, so it cannot hold up the closing.
  auto dialog = std::make_unique<CBrantovelDlg>(0, clock.Source(), [](QWidget*, const QString&, const QString&) {
    return true;
  });
  dialog->show();
  const std::uint16_t port = dialog->ServerPort();
  QVERIFY(port != 0);
  StatePoller client(port);
  // Waits for a first answer, so that requests are under way when the dialog goes.
  QTRY_VERIFY(client.Answered() > 0);

  if (closeFirst) dialog->close();
  dialog.reset();
  // The client keeps asking for 50 ms after the dialog is gone, time for a server thread left
  // running to show itself.
  QTest::qWait(50);
  client.Stop();

  QCOMPARE(client.Malformed(), 0);
  QVERIFY(PortIsFree(port));
}

}  // namespace velmarch::test

// Supplies main() with the application object the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(velmarch::test::DialogWindowTest)
#include "dialog_window_test.moc"
