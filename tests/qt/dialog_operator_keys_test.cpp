// Keys that must never end the match or the program: Enter and Esc leave the dialog and its feed
// running (they used to end the program), and walking the open period list asks nothing until an
// entry is chosen. No to the period question is in dialog_period_test.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QtTest>

#include "dialog_harness.h"
#include "loopback_http.h"

namespace velmarch::test {

// Sends synthetic keys to the real dialog in two data-driven tests, each fed by the slot of the
// same name ending in _data. Every row builds its own DialogHarness, so no match state passes
// between rows. Both tests wait for the window to be active before they send keys, then read the
// outcome back from the dialog's published snapshot.
class DialogOperatorKeysTest : public QObject {
  Q_OBJECT

 private slots:
  void enterAndEscLeaveTheDialogAndTheFeedRunning_data();
  void enterAndEscLeaveTheDialogAndTheFeedRunning();
  void walkingTheOpenListAsksOnlyForTheChoice_data();
  void walkingTheOpenListAsksOnlyForTheChoice();
};

void DialogOperatorKeysTest::enterAndEscLeaveTheDialogAndTheFeedRunning_data() {
  QTest::addColumn<QString>("target");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<int>("key");
  // A row with typed text needs a spin box as target and a whole number as text, since the test
  // casts the control and compares the number with score1.
  QTest::newRow("a score typed, then Enter") << "IDC_SCORE1" << "2" << int(Qt::Key_Return);
  QTest::newRow("keypad Enter in the period box") << "IDC_PERIOD" << "" << int(Qt::Key_Enter);
  QTest::newRow("Enter on the check box") << "IDC_RUN_AT_PORT" << "" << int(Qt::Key_Return);
  QTest::newRow("Esc in the clock field") << "IDC_CLOCK" << "" << int(Qt::Key_Escape);
  QTest::newRow("Esc in a score field") << "IDC_SCORE2" << "" << int(Qt::Key_Escape);
}

void DialogOperatorKeysTest::enterAndEscLeaveTheDialogAndTheFeedRunning() {
  QFETCH(QString, target);
  QFETCH(QString, typed);
  QFETCH(int, key);
  DialogHarness h;
  bool finished = false;
  connect(&h.dialog, &QDialog::finished, this, [&] { finished = true; });
  h.dialog.show();
  QVERIFY(QTest::qWaitForWindowActive(&h.dialog));
  const std::uint16_t port = h.dialog.ServerPort();
  QVERIFY(port != 0);
  auto* control = Find<QWidget>(h.dialog, qPrintable(target));
  control->setFocus();
  if (!typed.isEmpty()) {
    // Selecting first makes the typed digit replace the old value instead of joining it.
    qobject_cast<QSpinBox*>(control)->selectAll();
    QTest::keyClicks(control, typed);
  }

  const Qt::KeyboardModifiers keypad = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
  QTest::keyClick(control, Qt::Key(key), keypad);
  // Runs events the key may have queued, so a delayed close would show in the checks below.
  QCoreApplication::processEvents();

  QVERIFY(!finished);
  QVERIFY(h.dialog.isVisible());
  // An unchanged port together with an answered request shows the feed still runs where its
  // readers expect it.
  QCOMPARE(h.dialog.ServerPort(), port);
  QVERIFY(GetBody(port, "/state"));
  if (!typed.isEmpty()) QCOMPARE(h.dialog.GetMatchSnapshot().state.score1, typed.toInt());
}

void DialogOperatorKeysTest::walkingTheOpenListAsksOnlyForTheChoice_data() {
  QTest::addColumn<int>("closingKey");
  QTest::addColumn<int>("questions");
  QTest::addColumn<int>("period");
  // Two Down keys walk from entry 0 to entry 2; Enter takes it with one question, while Esc leaves
  // entry 0.
  QTest::newRow("Enter chooses Time 2") << int(Qt::Key_Return) << 1 << 2;
  QTest::newRow("Esc chooses nothing") << int(Qt::Key_Escape) << 0 << 0;
}

void DialogOperatorKeysTest::walkingTheOpenListAsksOnlyForTheChoice() {
  QFETCH(int, closingKey);
  QFETCH(int, questions);
  QFETCH(int, period);
  DialogHarness h;
  h.dialog.show();
  QVERIFY(QTest::qWaitForWindowActive(&h.dialog));
  QComboBox* box = h.PeriodBox();
  // Alt+Down opens the list; Down alone would change the entry.
  QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
  QTRY_VERIFY(box->view()->isVisible());

  QTest::keyClick(box->view(), Qt::Key_Down);
  QTest::keyClick(box->view(), Qt::Key_Down);
  // Checked before the closing key, so a question caused by mere highlighting cannot pass as the
  // one for the choice.
  QCOMPARE(h.answers.questions, 0);
  QTest::keyClick(box->view(), Qt::Key(closingKey));

  QCOMPARE(h.answers.questions, questions);
  QCOMPARE(box->currentIndex(), period);
  QCOMPARE(h.dialog.GetMatchSnapshot().state.period, period);
}

}  // namespace velmarch::test

QTEST_MAIN(velmarch::test::DialogOperatorKeysTest)
#include "dialog_operator_keys_test.moc"
