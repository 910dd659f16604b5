// Starting and ending periods in the real dialog: the question, the start-time cascade, the tenths
// rounding, edits of the start time and the clock face the timer writes.
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "dialog_harness.h"
#include "local_instant.h"
#include "scoped_format.h"

namespace velmarch::test {

class DialogPeriodTest : public QObject {
  Q_OBJECT

 private slots:
  void confirmedStartPublishesOnlyTheFinalState();
  void startIsReadAfterTheAnswerAndKeptOnTheTenthWhenNoFieldChanges();
  void noTimeEndsTheRunningPeriodAndNoKeepsIt_data();
  void noTimeEndsTheRunningPeriodAndNoKeepsIt();
  void strayKeysAfterTheStartCannotEndThePeriod();
  void steppingTheMinuteFieldMovesTheStart();
  void timerWritesTheFaceOfTheWorkingCopy();
  void lineUnderTheScoresCountsTheBreakDownWhileTheFaceShowsNoPeriod();
  void clockKeepsRunningWhileTheRealQuestionIsOpen();
  void realQuestionIsAnsweredOnlyByYesOrNo_data();
  void realQuestionIsAnsweredOnlyByYesOrNo();
  void realQuestionSaysWhatYesDoesToThePeriod_data();
  void realQuestionSaysWhatYesDoesToThePeriod();
};

// The fields are set one by one; a reader of the published state never sees a half-set start.
void DialogPeriodTest::confirmedStartPublishesOnlyTheFinalState() {
  DialogHarness h;
  h.dialog.show();
  QList<MatchState> published;
  for (const char* name : {"IDC_START_HOUR", "IDC_START_MIN", "IDC_START_SEC", "IDC_START_TENTHS"}) {
    connect(h.Field(name), &QSpinBox::textChanged, this,
            [&] { published << h.dialog.GetMatchSnapshot().state; });
  }
  h.clock.Set(OnMatchDay(15, 2, 7, 348));

  h.Choose(1);

  QCOMPARE(h.answers.questions, 1);
  QCOMPARE(h.answers.text, QStringLiteral("Start period now ?"));
  QCOMPARE(h.answers.caption, QStringLiteral("Velmarch"));
  QCOMPARE(published.size(), 4);
  for (const MatchState& seen : published) QCOMPARE(seen, MatchState{});
  QCOMPARE(h.dialog.GetMatchSnapshot().revision, 1u);
  const MatchState last = h.dialog.GetMatchSnapshot().state;
  QCOMPARE(last.period, 1);
  QCOMPARE(last.start, OnMatchDay(15, 2, 7, 300));
  QCOMPARE(h.StartFields(), (QList<int>{15, 2, 7, 3}));
}

void DialogPeriodTest::startIsReadAfterTheAnswerAndKeptOnTheTenthWhenNoFieldChanges() {
  DialogHarness h;
  h.dialog.show();
  h.clock.Set(OnMatchDay(15, 2, 7, 348));
  h.Choose(1);
  // Asked at 16:00, answered at 15:02:07.312: every field already shows that time to the tenth.
  h.clock.Set(OnMatchDay(16, 0, 0));
  h.answers.whileAsked = [&] { h.clock.Set(OnMatchDay(15, 2, 7, 312)); };

  h.Choose(1);

  QCOMPARE(h.StartFields(), (QList<int>{15, 2, 7, 3}));
  QCOMPARE(h.dialog.GetMatchSnapshot().state.start, OnMatchDay(15, 2, 7, 300));
  h.Tick();
  QCOMPARE(h.ClockFace()->text(), QStringLiteral("00:00.0"));
}

// No used to end the running period too: one natural answer took the match clock off air.
void DialogPeriodTest::noTimeEndsTheRunningPeriodAndNoKeepsIt_data() {
  QTest::addColumn<int>("index");
  QTest::addColumn<bool>("answer");
  QTest::addColumn<QString>("question");
  QTest::addColumn<int>("period");
  QTest::addColumn<QString>("face");
  QTest::newRow("No time answered Yes") << 0 << true << "End Time 1 now ?" << 0 << "---";
  QTest::newRow("No time answered No") << 0 << false << "End Time 1 now ?" << 1 << "27:52.7";
  QTest::newRow("Time 2 answered No") << 2 << false << "Start period now ?" << 1 << "27:52.7";
}

void DialogPeriodTest::noTimeEndsTheRunningPeriodAndNoKeepsIt() {
  QFETCH(int, index);
  QFETCH(bool, answer);
  QFETCH(QString, question);
  QFETCH(int, period);
  QFETCH(QString, face);
  DialogHarness h;
  h.dialog.show();
  h.clock.Set(OnMatchDay(15, 2, 7, 348));
  h.Choose(1);
  h.answers = {};
  h.answers.answer = answer;
  h.clock.Set(OnMatchDay(15, 30, 0));

  h.Choose(index);

  QCOMPARE(h.answers.questions, 1);
  QCOMPARE(h.answers.text, question);
  QCOMPARE(h.PeriodBox()->currentIndex(), period);
  QCOMPARE(h.StartFields(), (QList<int>{15, 2, 7, 3}));
  const MatchState state = h.dialog.GetMatchSnapshot().state;
  QCOMPARE(state.period, period);
  QCOMPARE(state.start, OnMatchDay(15, 2, 7, 300));
  h.Tick();
  QCOMPARE(h.ClockFace()->text(), face);
}

// One Up key or wheel notch on the period box used to choose "No time" and end the half at once.
void DialogPeriodTest::strayKeysAfterTheStartCannotEndThePeriod() {
  DialogHarness h;
  h.dialog.show();
  h.PeriodBox()->setFocus();
  h.clock.Set(OnMatchDay(15, 0, 0));
  h.Choose(1);

  QCOMPARE(h.dialog.focusWidget(), h.Field("IDC_SCORE1"));
  QTest::keyClick(h.dialog.focusWidget(), Qt::Key_Up);
  QCOMPARE(WithoutRecords(h.dialog.GetMatchSnapshot().state), (MatchState{1, OnMatchDay(15, 0, 0), 1}));

  // Back on the period box, the stray key asks first, and No keeps the half running.
  h.answers = {};
  h.answers.answer = false;
  h.PeriodBox()->setFocus();
  QTest::keyClick(h.PeriodBox(), Qt::Key_Up);
  QCOMPARE(h.answers.questions, 1);
  QCOMPARE(h.answers.text, QStringLiteral("End Time 1 now ?"));
  QCOMPARE(h.PeriodBox()->currentIndex(), 1);
  QCOMPARE(h.dialog.GetMatchSnapshot().state.period, 1);
}

void DialogPeriodTest::steppingTheMinuteFieldMovesTheStart() {
  DialogHarness h;
  h.dialog.show();
  h.clock.Set(OnMatchDay(15, 5, 0));
  h.Choose(1);
  h.clock.Set(OnMatchDay(15, 10, 0));
  h.Tick();
  QCOMPARE(h.ClockFace()->text(), QStringLiteral("05:00.0"));

  QTest::keyClick(h.Field("IDC_START_MIN"), Qt::Key_Down);
  QTest::keyClick(h.Field("IDC_START_MIN"), Qt::Key_Down);

  QCOMPARE(h.dialog.GetMatchSnapshot().state.start, OnMatchDay(15, 3, 0));
  QCOMPARE(h.ClockFace()->text(), QStringLiteral("05:00.0"));  // the face follows at the next tick
  h.Tick();
  QCOMPARE(h.ClockFace()->text(), QStringLiteral("07:00.0"));
}

void DialogPeriodTest::timerWritesTheFaceOfTheWorkingCopy() {
  DialogHarness h;
  h.dialog.show();
  QCOMPARE(h.ClockFace()->text(), QString());  // nothing is written before the first tick
  QTRY_COMPARE(h.ClockFace()->text(), QStringLiteral("---"));

  h.clock.Set(OnMatchDay(15, 0, 0));
  h.Choose(1);
  h.clock.Set(OnMatchDay(15, 12, 34, 567));
  QTRY_COMPARE(h.ClockFace()->text(), QStringLiteral("12:34.6"));
}

void DialogPeriodTest::lineUnderTheScoresCountsTheBreakDownWhileTheFaceShowsNoPeriod() {
  DialogHarness h;
  h.dialog.show();
  QLabel* line = Find<QLabel>(h.dialog, "IDC_STATUS_LINE");
  QVERIFY(line->isVisible());
  h.clock.Set(OnMatchDay(15, 0, 0));
  h.Choose(1);
  h.Tick();
  QCOMPARE(line->text(), QString());
  h.clock.Set(OnMatchDay(15, 47, 10));
  h.Choose(0);
  h.clock.Set(OnMatchDay(15, 47, 38));
  h.Tick();
  QCOMPARE(line->text(), QStringLiteral("Half-time: 14:32 to Time 2"));
  QCOMPARE(h.ClockFace()->text(), QStringLiteral("---"));
  h.Choose(2);
  h.clock.Set(OnMatchDay(16, 40, 0));
  h.Choose(0);
  h.Tick();
  QCOMPARE(line->text(), QStringLiteral("Full time"));
}

void DialogPeriodTest::clockKeepsRunningWhileTheRealQuestionIsOpen() {
  ManualClock clock;
  CBrantovelDlg dialog(0, clock.Source());
  dialog.show();
  auto* face = Find<QLineEdit>(dialog, "IDC_CLOCK");
  auto* periods = Find<QComboBox>(dialog, "IDC_PERIOD");
  QTRY_COMPARE(face->text(), QStringLiteral("---"));
  QString text;
  QString caption;
  bool yesIsDefault = false;
  bool refreshedWhileOpen = false;
  QTimer::singleShot(0, this, [&] {
    auto* box = WaitForModal<QMessageBox>();
    if (box == nullptr) return;
    text = box->text();
    caption = box->windowTitle();
    yesIsDefault = box->defaultButton() == box->button(QMessageBox::Yes) && box->button(QMessageBox::No);
    face->clear();
    refreshedWhileOpen = QTest::qWaitFor([&] { return face->text() == QStringLiteral("---"); });
    clock.Set(OnMatchDay(15, 30, 0, 120));
    QTest::keyClick(box, Qt::Key_Return);
  });

  periods->setCurrentIndex(1);
  emit periods->activated(1);

  QCOMPARE(text, QStringLiteral("Start period now ?"));
  QCOMPARE(caption, QStringLiteral("Velmarch"));
  QVERIFY(yesIsDefault);
  QVERIFY(refreshedWhileOpen);
  const MatchState state = dialog.GetMatchSnapshot().state;
  QCOMPARE(state.period, 1);
  QCOMPARE(state.start, OnMatchDay(15, 30, 0, 100));
}

// Esc and the close box used to count as No, which ends a running period: a slip of the hand lost
// the period. The question has no Cancel; only Yes or No answers it.
void DialogPeriodTest::realQuestionIsAnsweredOnlyByYesOrNo_data() {
  QTest::addColumn<bool>("closeBox");
  QTest::addColumn<bool>("yes");
  QTest::newRow("Esc, then Yes") << false << true;
  QTest::newRow("close box, then Yes") << true << true;
  QTest::newRow("Esc, then No") << false << false;
}

void DialogPeriodTest::realQuestionIsAnsweredOnlyByYesOrNo() {
  QFETCH(bool, closeBox);
  QFETCH(bool, yes);
  ManualClock clock;
  clock.Set(OnMatchDay(15, 30, 0));
  CBrantovelDlg dialog(0, clock.Source());
  dialog.show();
  auto* periods = Find<QComboBox>(dialog, "IDC_PERIOD");
  bool asked = false;
  bool openAfterwards = false;
  bool hasCloseButton = true;
  QTimer::singleShot(0, this, [&] {
    auto* box = WaitForModal<QMessageBox>();
    if (box == nullptr) return;
    asked = true;
    hasCloseButton = box->windowFlags().testFlag(Qt::WindowCloseButtonHint);
    if (closeBox) {
      QCloseEvent close;  // as the window system sends it for the close box
      QSpontaneKeyEvent::setSpontaneous(&close);
      qApp->notify(box, &close);  // sendEvent would clear the spontaneous flag
    } else {
      QTest::keyClick(box, Qt::Key_Escape);
    }
    openAfterwards = box->isVisible();
    if (openAfterwards) box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
  });

  periods->setCurrentIndex(2);
  emit periods->activated(2);

  QVERIFY(asked);
  QVERIFY(openAfterwards);
  QCOMPARE(dialog.GetMatchSnapshot().state.period, yes ? 2 : 0);
  QCOMPARE(periods->currentIndex(), yes ? 2 : 0);
  QVERIFY(!hasCloseButton);
}

// With Time 4 running, Enter on "Time 4" asked the plain "Start period now ?", and Yes sent the
// clock back to 30:00; at half-time "Time 1" asked the same. The real box says what Yes does.
void DialogPeriodTest::realQuestionSaysWhatYesDoesToThePeriod_data() {
  QTest::addColumn<QString>("format");
  QTest::addColumn<QList<int>>("played");
  QTest::addColumn<int>("chosen");
  QTest::addColumn<QString>("question");
  QTest::newRow("the period that runs") << "4x10" << QList<int>{1, 2, 3, 4} << 4
                                        << "Restart Time 4 from 00:00 ?";
  QTest::newRow("a period played, at the break") << "2x45" << QList<int>{1, 0} << 1
                                                 << "Time 1 has been played. Start it again from 00:00 ?";
  QTest::newRow("a period not yet played") << "2x45" << QList<int>{1, 0} << 2 << "Start period now ?";
}

void DialogPeriodTest::realQuestionSaysWhatYesDoesToThePeriod() {
  QFETCH(QString, format);
  QFETCH(QList<int>, played);
  QFETCH(int, chosen);
  QFETCH(QString, question);
  ScopedFormat scoped(format.toStdString());
  ManualClock clock;
  clock.Set(OnMatchDay(15, 0, 0));
  // The periods before are answered Yes at once; the question under test opens the real box.
  bool real = false;
  CBrantovelDlg dialog(0, clock.Source(), [&real](QWidget* owner, const QString& text, const QString& caption) {
    return real ? AskYesNo(owner, text, caption) : true;
  });
  dialog.show();
  auto* periods = Find<QComboBox>(dialog, "IDC_PERIOD");
  for (const int period : played) {
    periods->setCurrentIndex(period);
    emit periods->activated(period);
  }
  const MatchState before = dialog.GetMatchSnapshot().state;
  real = true;
  QString text;
  QTimer::singleShot(0, this, [&] {
    auto* box = WaitForModal<QMessageBox>();
    if (box == nullptr) return;
    text = box->text();
    box->button(QMessageBox::No)->click();
  });

  periods->setCurrentIndex(chosen);
  emit periods->activated(chosen);

  QCOMPARE(text, question);
  // No keeps the match as it was, the running period in the box.
  QCOMPARE(dialog.GetMatchSnapshot().state, before);
  QCOMPARE(periods->currentIndex(), before.period);
}

}  // namespace velmarch::test

QTEST_MAIN(velmarch::test::DialogPeriodTest)
#include "dialog_period_test.moc"
