// A whole match of two halves of 40, extra time of 10 and a penalty shoot-out in the real dialog,
// played with the keyboard and the mouse, each step read back from the dialog's own server: the
// period box's entries, the face, /state and /match.json, the kick buttons reached by Tab and
// pressed by click, Space and Enter, the undo, and Enter never ending the dialog.
#include <QAbstractItemView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <cstdlib>

#include "dialog_harness.h"
#include "local_instant.h"
#include "loopback_http.h"
#include "scoped_format.h"

namespace velmarch::test {
namespace {

// How the operator presses a button.
enum class Press { kClick, kSpace, kEnter };

// One kick button pressed, and the shoot-out as the feeds then give it.
struct KickStep {
  const char* button;
  Press press;
  const char* face;
  int goals1;
  int goals2;
  int next;
};

// Team 1 wins 4-3 with the fifth kick of Team 2; the operator mixes the mouse and the keys.
constexpr KickStep kKicks[] = {
    {"IDC_KICK1_SCORED", Press::kClick, "Pens 1-0", 1, 0, 2}, {"IDC_KICK2_SCORED", Press::kSpace, "Pens 1-1", 1, 1, 1},
    {"IDC_KICK1_SCORED", Press::kEnter, "Pens 2-1", 2, 1, 2}, {"IDC_KICK2_MISSED", Press::kClick, "Pens 2-1", 2, 1, 1},
    {"IDC_KICK1_SCORED", Press::kSpace, "Pens 3-1", 3, 1, 2}, {"IDC_KICK2_SCORED", Press::kEnter, "Pens 3-2", 3, 2, 1},
    {"IDC_KICK1_MISSED", Press::kClick, "Pens 3-2", 3, 2, 2}, {"IDC_KICK2_SCORED", Press::kClick, "Pens 3-3", 3, 3, 1},
    {"IDC_KICK1_SCORED", Press::kSpace, "Pens 4-3", 4, 3, 2},
};

}  // namespace

class DialogShootoutTest : public QObject {
  Q_OBJECT

 private slots:
  void aMatchWithExtraTimeAndPenaltiesToItsDecision();
  void aFocusedButtonGoingGreyHandsTheFocusOn_data();
  void aFocusedButtonGoingGreyHandsTheFocusOn();

 private:
  // Opens the period box's list with the keyboard, walks to the entry and chooses it with Enter;
  // the scripted operator answers the question with Yes.
  void ChooseWithKeys(int index);
  // The face the next tick writes at the time of day given.
  QString FaceAt(LocalTicks at);
  // The feeds the dialog's server gives now.
  QString State();
  QJsonObject Match();
  // The match document's shoot-out member: empty while it is null.
  QJsonObject Pens() { return Match().value(QStringLiteral("shootout")).toObject(); }
  // Moves the focus with Tab (or Shift+Tab) from the focused control, as many times as told.
  void Tab(int times, bool back = false);
  // Presses a button as the operator does.
  void PressButton(QPushButton* button, Press press);
  QPushButton* Button(const char* name) { return Find<QPushButton>(m_h->dialog, name); }
  // Whether the four kick buttons are enabled, and the undo button, and the line under the scores.
  bool KicksEnabled();
  bool UndoEnabled() { return Button("IDC_UNDO_KICK")->isEnabled(); }
  QString StatusLine() { return Find<QLabel>(m_h->dialog, "IDC_STATUS_LINE")->text(); }

  DialogHarness* m_h = nullptr;
};

void DialogShootoutTest::ChooseWithKeys(int index) {
  QComboBox* box = m_h->PeriodBox();
  box->setFocus();
  QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
  QTRY_VERIFY(box->view()->isVisible());
  for (int at = box->currentIndex(); at != index; at += at < index ? 1 : -1) {
    QTest::keyClick(box->view(), at < index ? Qt::Key_Down : Qt::Key_Up);
  }
  QTest::keyClick(box->view(), Qt::Key_Return);
  QCOMPARE(box->currentIndex(), index);
}

QString DialogShootoutTest::FaceAt(LocalTicks at) {
  m_h->clock.Set(at);
  m_h->Tick();
  return m_h->ClockFace()->text();
}

QString DialogShootoutTest::State() {
  return QString::fromStdString(GetBody(m_h->dialog.ServerPort(), "/state").value_or("no reply"));
}

QJsonObject DialogShootoutTest::Match() {
  const std::string body = GetBody(m_h->dialog.ServerPort(), "/match.json").value_or("");
  return QJsonDocument::fromJson(QByteArray::fromStdString(body)).object();
}

void DialogShootoutTest::Tab(int times, bool back) {
  for (int i = 0; i < times; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
  }
}

void DialogShootoutTest::PressButton(QPushButton* button, Press press) {
  switch (press) {
    case Press::kClick:
      QTest::mouseClick(button, Qt::LeftButton);
      break;
    case Press::kSpace:
      QTest::keyClick(button, Qt::Key_Space);
      break;
    case Press::kEnter:
      QTest::keyClick(button, Qt::Key_Return);
      break;
  }
}

bool DialogShootoutTest::KicksEnabled() {
  const bool first = Button("IDC_KICK1_SCORED")->isEnabled();
  for (const char* name : {"IDC_KICK1_MISSED", "IDC_KICK2_SCORED", "IDC_KICK2_MISSED"}) {
    if (Button(name)->isEnabled() != first) qFatal("kick buttons differ: %s", name);
  }
  return first;
}

void DialogShootoutTest::aMatchWithExtraTimeAndPenaltiesToItsDecision() {
  ScopedFormat format("2x40+2x10+pen");
  DialogHarness h;
  m_h = &h;
  bool finished = false;
  connect(&h.dialog, &QDialog::finished, this, [&] { finished = true; });
  h.dialog.show();
  QVERIFY(QTest::qWaitForWindowActive(&h.dialog));

  QCOMPARE(h.PeriodBox()->count(), 6);
  QCOMPARE(h.PeriodBox()->itemText(3), QStringLiteral("Extra 1"));
  QCOMPARE(h.PeriodBox()->itemText(5), QStringLiteral("Penalties"));
  QVERIFY(Button("IDC_UNDO_KICK")->isVisible());
  QVERIFY(!KicksEnabled() && !UndoEnabled());
  QCOMPARE(StatusLine(), QString());
  // Template order is the tab order, the shoot-out's controls between the scores and the port.
  QStringList chain;
  for (QWidget* w = h.PeriodBox()->nextInFocusChain(); w != h.PeriodBox(); w = w->nextInFocusChain()) {
    if (w->objectName().startsWith(QStringLiteral("IDC_")) && w->focusPolicy() != Qt::NoFocus) chain << w->objectName();
  }
  QCOMPARE(chain, (QStringList{"IDC_CLOCK", "IDC_START_HOUR", "IDC_START_MIN", "IDC_START_SEC", "IDC_START_TENTHS",
                               "IDC_ADDITIONAL", "IDC_UPDATE_ADDITIONAL", "IDC_SCORE1", "IDC_SCORE2",
                               "IDC_KICK1_SCORED", "IDC_KICK1_MISSED", "IDC_KICK2_SCORED", "IDC_KICK2_MISSED",
                               "IDC_UNDO_KICK", "IDC_RUN_AT_PORT", "IDC_PORT"}));

  // The halves and extra time: the face and /state follow each period's place, 0-40-80-90-100.
  h.clock.Set(OnMatchDay(15, 0, 0));
  ChooseWithKeys(1);
  QCOMPARE(FaceAt(OnMatchDay(15, 40, 5)), QStringLiteral("40:00 + 00:05.0"));
  QCOMPARE(State(), QStringLiteral("0 0 2400 5 0"));
  QCOMPARE(Match()["periodName"].toString(), QStringLiteral("Time 1"));
  QVERIFY(Match()["shootout"].isNull());

  h.clock.Set(OnMatchDay(15, 55, 0));
  ChooseWithKeys(2);
  for (const char* name : {"IDC_SCORE1", "IDC_SCORE2"}) {
    h.Field(name)->setFocus();
    h.Field(name)->selectAll();
    QTest::keyClicks(h.Field(name), QStringLiteral("1"));
  }
  QCOMPARE(FaceAt(OnMatchDay(16, 20, 0)), QStringLiteral("65:00.0"));
  QCOMPARE(State(), QStringLiteral("1 1 3900 0 0"));

  h.clock.Set(OnMatchDay(16, 40, 0));
  ChooseWithKeys(3);
  QCOMPARE(FaceAt(OnMatchDay(16, 50, 5)), QStringLiteral("90:00 + 00:05.0"));
  QCOMPARE(State(), QStringLiteral("1 1 5400 5 0"));
  const QJsonObject extra = Match();
  QCOMPARE(extra["periodName"].toString(), QStringLiteral("Extra 1"));
  QCOMPARE(extra["clock"].toString(), QStringLiteral("90:00 + 00:05.0"));
  QCOMPARE(extra["format"]["name"].toString(), QStringLiteral("2x40+2x10+pen"));

  h.clock.Set(OnMatchDay(16, 52, 0));
  ChooseWithKeys(4);
  QCOMPARE(FaceAt(OnMatchDay(17, 2, 0)), QStringLiteral("100:00.0"));
  QCOMPARE(State(), QStringLiteral("1 1 6000 0 0"));
  QVERIFY(!KicksEnabled());

  // The shoot-out begins with the usual question; the match stands at its last minute.
  h.clock.Set(OnMatchDay(17, 5, 0));
  ChooseWithKeys(5);
  QCOMPARE(h.answers.text, QStringLiteral("Start period now ?"));
  QCOMPARE(FaceAt(OnMatchDay(17, 6, 0)), QStringLiteral("Pens 0-0"));
  QCOMPARE(State(), QStringLiteral("1 1 6000 0 0"));
  QCOMPARE(Match()["periodName"].toString(), QStringLiteral("Penalties"));
  const QJsonObject begun = Pens();
  QCOMPARE(begun["kicks1"].toArray().size(), 0);
  QCOMPARE(begun["decided"].toBool(true), false);
  QVERIFY(KicksEnabled() && !UndoEnabled());
  QCOMPARE(StatusLine(), QStringLiteral("First kick: either team"));

  // Tab reaches the first kick button from the second score.
  h.Field("IDC_SCORE2")->setFocus();
  Tab(1);
  QCOMPARE(QApplication::focusWidget(), Button("IDC_KICK1_SCORED"));
  for (const KickStep& step : kKicks) {
    QPushButton* button = Button(step.button);
    if (step.press != Press::kClick) {
      // The keys go to the button the operator tabbed to; Shift+Tab goes back along the row.
      QWidget* focus = QApplication::focusWidget();
      const QStringList row{"IDC_KICK1_SCORED", "IDC_KICK1_MISSED", "IDC_KICK2_SCORED", "IDC_KICK2_MISSED"};
      const auto distance = row.indexOf(button->objectName()) - row.indexOf(focus->objectName());
      Tab(static_cast<int>(std::abs(distance)), distance < 0);
      QCOMPARE(QApplication::focusWidget(), button);
    }
    PressButton(button, step.press);
    QCOMPARE(FaceAt(OnMatchDay(17, 7, 0)), QString::fromLatin1(step.face));
    const QJsonObject pens = Pens();
    QCOMPARE(pens["goals1"].toInt(), step.goals1);
    QCOMPARE(pens["goals2"].toInt(), step.goals2);
    QCOMPARE(pens["next"].toInt(), step.next);
    QCOMPARE(Match()["clock"].toString(), QString::fromLatin1(step.face));
    QCOMPARE(StatusLine(), QStringLiteral("Next kick: Team %1").arg(step.next));
    QCOMPARE(State(), QStringLiteral("1 1 6000 0 0"));
  }

  // Team 2's fifth kick is missed, pressed with Space: decided. The focus leaves the disabled button
  // for the first score.
  Tab(3);
  QCOMPARE(QApplication::focusWidget(), Button("IDC_KICK2_MISSED"));
  QTest::keyClick(Button("IDC_KICK2_MISSED"), Qt::Key_Space);
  QCOMPARE(FaceAt(OnMatchDay(17, 8, 0)), QStringLiteral("Pens 4-3 Team 1"));
  const QJsonObject decided = Pens();
  QCOMPARE(decided["decided"].toBool(), true);
  QCOMPARE(decided["winner"].toInt(), 1);
  QCOMPARE(decided["kicks2"].toArray(), (QJsonArray{"scored", "missed", "scored", "scored", "missed"}));
  QCOMPARE(Match()["score1"].toInt(), 1);
  QVERIFY(!KicksEnabled() && UndoEnabled());
  QCOMPARE(StatusLine(), QStringLiteral("Full time"));
  QCOMPARE(QApplication::focusWidget(), h.Field("IDC_SCORE1"));
  // A second press of Space or Enter meant for the deciding kick lands there and changes nothing.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QCOMPARE(FaceAt(OnMatchDay(17, 8, 10)), QStringLiteral("Pens 4-3 Team 1"));
  QCOMPARE(Pens(), decided);
  QCOMPARE(State(), QStringLiteral("1 1 6000 0 0"));
  // Disabled buttons are passed over: the undo button lies next after the second score, and back.
  Tab(2);
  QCOMPARE(QApplication::focusWidget(), Button("IDC_UNDO_KICK"));
  Tab(1, true);
  QCOMPARE(QApplication::focusWidget(), h.Field("IDC_SCORE2"));
  Tab(1);
  QCOMPARE(QApplication::focusWidget(), Button("IDC_UNDO_KICK"));

  // Enter on the undo button reopens the shoot-out, and the kick is taken again.
  QTest::keyClick(Button("IDC_UNDO_KICK"), Qt::Key_Return);
  QCOMPARE(FaceAt(OnMatchDay(17, 9, 0)), QStringLiteral("Pens 4-3"));
  QCOMPARE(Pens()["decided"].toBool(true), false);
  QVERIFY(KicksEnabled());
  QCOMPARE(StatusLine(), QStringLiteral("Next kick: Team 2"));
  QTest::mouseClick(Button("IDC_KICK2_MISSED"), Qt::LeftButton);
  QCOMPARE(FaceAt(OnMatchDay(17, 10, 0)), QStringLiteral("Pens 4-3 Team 1"));
  // A held Enter on the undo button takes back one kick only; Enter in a field does nothing, and
  // neither ends the dialog.
  QCOMPARE(QApplication::focusWidget(), h.Field("IDC_SCORE1"));
  Tab(2);
  QCOMPARE(QApplication::focusWidget(), Button("IDC_UNDO_KICK"));
  QTest::sendKeyEvent(QTest::KeyAction::Press, Button("IDC_UNDO_KICK"), Qt::Key_Return, '\r', Qt::NoModifier);
  for (int repeat = 0; repeat < 3; ++repeat) {
    QKeyEvent repeated(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
    QCoreApplication::sendEvent(Button("IDC_UNDO_KICK"), &repeated);
  }
  QTest::sendKeyEvent(QTest::KeyAction::Release, Button("IDC_UNDO_KICK"), Qt::Key_Return, '\r', Qt::NoModifier);
  QCOMPARE(FaceAt(OnMatchDay(17, 10, 30)), QStringLiteral("Pens 4-3"));
  QTest::mouseClick(Button("IDC_KICK2_MISSED"), Qt::LeftButton);
  h.Field("IDC_SCORE2")->setFocus();
  QTest::keyClick(h.Field("IDC_SCORE2"), Qt::Key_Return);
  QCOMPARE(FaceAt(OnMatchDay(17, 10, 40)), QStringLiteral("Pens 4-3 Team 1"));

  // Ending the period keeps the result in the feeds and takes no more kicks.
  ChooseWithKeys(0);
  QCOMPARE(h.answers.text, QStringLiteral("End Penalties now ?"));
  QCOMPARE(FaceAt(OnMatchDay(17, 11, 0)), QStringLiteral("---"));
  QCOMPARE(State(), QStringLiteral("1 1 0 0 0"));
  QCOMPARE(Match()["periodName"].toString(), QString());
  QCOMPARE(Pens()["winner"].toInt(), 1);
  QVERIFY(!KicksEnabled() && !UndoEnabled());
  QCOMPARE(StatusLine(), QStringLiteral("Full time"));
  QVERIFY(!finished);
  QVERIFY(h.dialog.isVisible());
  m_h = nullptr;
}

// The focus used to go on along the tab order to "Run at port", where one Space stopped the feed,
// and then to the button that stayed, where a repeated press undid the deciding kick.
void DialogShootoutTest::aFocusedButtonGoingGreyHandsTheFocusOn_data() {
  QTest::addColumn<QString>("focused");
  QTest::addColumn<bool>("kicks");
  QTest::addColumn<bool>("undo");
  QTest::addColumn<QString>("focusAfter");
  QTest::newRow("deciding kick") << "IDC_KICK2_MISSED" << false << true << "IDC_SCORE1";
  QTest::newRow("period ended") << "IDC_KICK1_SCORED" << false << false << "IDC_SCORE1";
  QTest::newRow("last kick undone") << "IDC_UNDO_KICK" << true << false << "IDC_SCORE1";
  QTest::newRow("still enabled") << "IDC_KICK1_MISSED" << true << true << "IDC_KICK1_MISSED";
  QTest::newRow("undo still enabled") << "IDC_UNDO_KICK" << false << true << "IDC_UNDO_KICK";
  QTest::newRow("field keeps it") << "IDC_SCORE2" << false << false << "IDC_SCORE2";
}

void DialogShootoutTest::aFocusedButtonGoingGreyHandsTheFocusOn() {
  QFETCH(QString, focused);
  QFETCH(bool, kicks);
  QFETCH(bool, undo);
  QFETCH(QString, focusAfter);
  ScopedFormat format("2x45+pen");
  DialogHarness h;
  h.dialog.show();
  QVERIFY(QTest::qWaitForWindowActive(&h.dialog));
  h.dialog.EnableKickButtons(true, true);
  Find<QWidget>(h.dialog, qPrintable(focused))->setFocus();
  QCOMPARE(QApplication::focusWidget()->objectName(), focused);

  h.dialog.EnableKickButtons(kicks, undo);

  QCOMPARE(QApplication::focusWidget()->objectName(), focusAfter);
  QCOMPARE(Find<QPushButton>(h.dialog, "IDC_KICK1_SCORED")->isEnabled(), kicks);
  QCOMPARE(Find<QPushButton>(h.dialog, "IDC_UNDO_KICK")->isEnabled(), undo);
}

}  // namespace velmarch::test

QTEST_MAIN(velmarch::test::DialogShootoutTest)
#include "dialog_shootout_test.moc"
