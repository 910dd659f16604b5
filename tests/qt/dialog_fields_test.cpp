// The numeric fields of the real dialog: ranges and wrapping, what their changes publish, and when.
#include <QPushButton>
#include <QtTest>

#include "dialog_harness.h"
#include "local_instant.h"
#include "loopback_http.h"
#include "match_feed.h"
#include "raw_http_client.h"

namespace velmarch::test {
namespace {

// How a test moves a numeric field.
enum Gesture { kKey, kWheel, kClickUp, kClickDown };

// Makes a locale the default for as long as it lives, as if the operator's system used it.
class DefaultLocale {
 public:
  // m_previous has no initialiser here, so it is default-constructed before this body runs. A
  // default QLocale is the current default locale, which is how the old one is captured before
  // setDefault replaces it.
  explicit DefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
  // Puts the old default back even when a failed check returns from the test early, so later rows
  // and tests do not inherit the locale.
  ~DefaultLocale() { QLocale::setDefault(m_previous); }
  // A copy would restore the locale a second time, at whatever moment the copy died, so copying is
  // ruled out.
  DefaultLocale(const DefaultLocale&) = delete;
  DefaultLocale& operator=(const DefaultLocale&) = delete;

 private:
  const QLocale m_previous;
};

}  // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills the table for
// the test of the same name, which then runs once per row and reads its columns with QFETCH, so
// column names and types must agree in both.
class DialogFieldsTest : public QObject {
  Q_OBJECT

 private slots:
  void nothingIsPublishedBeforeTheDialogIsInitialised();
  void fieldsStopOrWrapAtTheEndsOfTheirRanges_data();
  void fieldsStopOrWrapAtTheEndsOfTheirRanges();
  void everyWayOfSteppingMovesAFieldByOne_data();
  void everyWayOfSteppingMovesAFieldByOne();
  void wheelChangesOnlyTheFocusedControl_data();
  void wheelChangesOnlyTheFocusedControl();
  void fieldsAndClockShowPlainDigitsWhateverTheLocale_data();
  void fieldsAndClockShowPlainDigitsWhateverTheLocale();
  void eitherScoreChangePublishesBothScores();
  void additionalMinutesArePublishedOnlyByTheButton();
  void serverReportsWhatTheDialogPublished();
  void everyPublicationReachesTheBroadcastFeeds();
  void restoredMatchIsShownAndServedWithoutAQuestion();
};

// Changes fields before the first show() and checks that neither the published state nor the
// fields keep those values afterwards.
void DialogFieldsTest::nothingIsPublishedBeforeTheDialogIsInitialised() {
  DialogHarness h;
  // Seven fits the range of each of these fields, even the tenths, which end at 9, so the value is
  // really taken and a change really happens.
  for (const char* name : {"IDC_START_HOUR", "IDC_START_MIN", "IDC_START_SEC", "IDC_START_TENTHS", "IDC_SCORE1",
                           "IDC_SCORE2"}) {
    h.Field(name)->setValue(7);
  }
  QCOMPARE(h.dialog.GetState(), std::string("0 0 0 0 0"));

  // Showing the dialog initialises it: the sevens give way to the published state, which is still
  // all zeros.
  h.dialog.show();

  QVERIFY(h.dialog.GetMatchSnapshot().state == MatchState{});
  QCOMPARE(h.StartFields(), (QList<int>{0, 0, 0, 0}));
  QCOMPARE(h.Field("IDC_SCORE1")->value(), 0);
}

// Each row gives a field's highest value and whether stepping past an end comes round to the
// other. The lowest value is 0 for all of them, the port included.
void DialogFieldsTest::fieldsStopOrWrapAtTheEndsOfTheirRanges_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("top");
  QTest::addColumn<bool>("wraps");
  QTest::newRow("port") << "IDC_PORT" << 49999 << false;
  QTest::newRow("hour") << "IDC_START_HOUR" << 23 << false;
  QTest::newRow("minute") << "IDC_START_MIN" << 59 << true;
  QTest::newRow("second") << "IDC_START_SEC" << 59 << true;
  QTest::newRow("tenths") << "IDC_START_TENTHS" << 9 << true;
  QTest::newRow("additional minutes") << "IDC_ADDITIONAL" << 99 << false;
  QTest::newRow("first score") << "IDC_SCORE1" << 999 << false;
  QTest::newRow("second score") << "IDC_SCORE2" << 999 << false;
}

void DialogFieldsTest::fieldsStopOrWrapAtTheEndsOfTheirRanges() {
  QFETCH(QString, name);
  QFETCH(int, top);
  QFETCH(bool, wraps);
  DialogHarness h;
  h.dialog.show();
  auto* field = h.Field(qPrintable(name));
  field->setEnabled(true);  // the port field is disabled while the server runs
  // Starts at the bottom, so that the first key press already tries to leave the range.
  field->setValue(0);

  QTest::keyClick(field, Qt::Key_Down);
  // Down from 0 brings the minutes to 59, while the hours stay at 0.
  QCOMPARE(field->value(), wraps ? top : 0);
  // The top is set explicitly because a field that does not wrap is still at 0 here.
  field->setValue(top);
  QTest::keyClick(field, Qt::Key_Up);
  QCOMPARE(field->value(), wraps ? 0 : top);
}

// A PageUp, Ctrl or a fast wheel used to move a field by ten: one keystroke put ten goals on every
// scoreboard. The native up-down moves by one per key, click or notch.
void DialogFieldsTest::everyWayOfSteppingMovesAFieldByOne_data() {
  // Gesture, key and modifiers travel as plain ints and are cast back in the test. For the click
  // rows the detail is unused and stays 0.
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("start");
  QTest::addColumn<int>("gesture");
  QTest::addColumn<int>("detail");  // the key, or the wheel's angle in eighths of a degree
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<int>("expected");
  const int none = Qt::NoModifier;
  const int ctrl = Qt::ControlModifier;
  QTest::newRow("Up") << "IDC_SCORE1" << 500 << int(kKey) << int(Qt::Key_Up) << none << 501;
  QTest::newRow("Down") << "IDC_SCORE1" << 500 << int(kKey) << int(Qt::Key_Down) << none << 499;
  QTest::newRow("PageUp") << "IDC_SCORE1" << 500 << int(kKey) << int(Qt::Key_PageUp) << none << 501;
  QTest::newRow("PageDown") << "IDC_SCORE1" << 500 << int(kKey) << int(Qt::Key_PageDown) << none << 499;
  QTest::newRow("Ctrl+Up") << "IDC_SCORE1" << 500 << int(kKey) << int(Qt::Key_Up) << ctrl << 501;
  QTest::newRow("Ctrl+Down") << "IDC_SCORE1" << 500 << int(kKey) << int(Qt::Key_Down) << ctrl << 499;
  QTest::newRow("Ctrl+PageUp") << "IDC_SCORE1" << 500 << int(kKey) << int(Qt::Key_PageUp) << ctrl << 501;
  // A notch is 15 degrees, which is 120 in eighths of a degree. So 240 must give two steps, from
  // 500 to 502, and 60 is not enough for one.
  QTest::newRow("wheel up a notch") << "IDC_SCORE1" << 500 << int(kWheel) << 120 << none << 501;
  QTest::newRow("wheel down a notch") << "IDC_SCORE1" << 500 << int(kWheel) << -120 << none << 499;
  QTest::newRow("Ctrl+wheel up") << "IDC_SCORE1" << 500 << int(kWheel) << 120 << ctrl << 501;
  QTest::newRow("Ctrl+wheel down") << "IDC_SCORE1" << 500 << int(kWheel) << -120 << ctrl << 499;
  QTest::newRow("two notches at once") << "IDC_SCORE1" << 500 << int(kWheel) << 240 << none << 502;
  QTest::newRow("half a notch") << "IDC_SCORE1" << 500 << int(kWheel) << 60 << none << 500;
  QTest::newRow("click on up") << "IDC_SCORE1" << 500 << int(kClickUp) << 0 << none << 501;
  QTest::newRow("Ctrl+click on up") << "IDC_SCORE1" << 500 << int(kClickUp) << 0 << ctrl << 501;
  QTest::newRow("Ctrl+click on down") << "IDC_SCORE1" << 500 << int(kClickDown) << 0 << ctrl << 499;
  // From 95 a step of ten would run into the top, 99; a single step gives 96, which tells the two
  // apart.
  QTest::newRow("PageUp stops at the top") << "IDC_ADDITIONAL" << 95 << int(kKey) << int(Qt::Key_PageUp) << none
                                           << 96;
  // The wrapping fields must also move by one only: minute 59 goes up to 0, and in the next row
  // second 0 goes down to 59.
  QTest::newRow("PageUp wraps once") << "IDC_START_MIN" << 59 << int(kKey) << int(Qt::Key_PageUp) << none << 0;
  QTest::newRow("Ctrl+wheel wraps once") << "IDC_START_SEC" << 0 << int(kWheel) << -120 << ctrl << 59;
}

void DialogFieldsTest::everyWayOfSteppingMovesAFieldByOne() {
  QFETCH(QString, name);
  QFETCH(int, start);
  QFETCH(int, gesture);
  QFETCH(int, detail);
  QFETCH(int, modifiers);
  QFETCH(int, expected);
  DialogHarness h;
  h.dialog.show();
  // Keyboard focus takes effect only in an active window, so the gesture has to wait for that.
  QVERIFY(QTest::qWaitForWindowActive(&h.dialog));
  QSpinBox* field = h.Field(qPrintable(name));
  field->setValue(start);
  // The wheel rows depend on this, since a field without the focus ignores the wheel.
  field->setFocus();
  const auto held = Qt::KeyboardModifiers(modifiers);

  switch (gesture) {
    case kKey:
      QTest::keyClick(field, Qt::Key(detail), held);
      break;
    case kWheel:
      TurnWheel(field, detail, held);
      break;
    // Both click gestures end up here, and the comparison with kClickUp picks the arrow.
    default:
      ClickArrow(field, gesture == kClickUp, held);
      break;
  }

  QCOMPARE(field->value(), expected);
}

// A wheel turned over the period box used to change it, and so ask "Start period now ?", whose No
// ends a running period; over a score field it changed the score. Only the focused control takes it.
void DialogFieldsTest::wheelChangesOnlyTheFocusedControl_data() {
  // The period box is turned by -120 because it starts on its first entry, and turning down
  // selects the next one; turning up would change nothing even with the focus. The scores start at
  // 0, so they are turned up for the same reason.
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("angle");
  QTest::addColumn<bool>("focused");
  QTest::newRow("period box, not focused") << "IDC_PERIOD" << -120 << false;
  QTest::newRow("period box, focused") << "IDC_PERIOD" << -120 << true;
  QTest::newRow("score field, not focused") << "IDC_SCORE1" << 120 << false;
  QTest::newRow("score field, focused") << "IDC_SCORE1" << 120 << true;
}

void DialogFieldsTest::wheelChangesOnlyTheFocusedControl() {
  QFETCH(QString, name);
  QFETCH(int, angle);
  QFETCH(bool, focused);
  DialogHarness h;
  h.dialog.show();
  QVERIFY(QTest::qWaitForWindowActive(&h.dialog));
  // Looked up as a plain QWidget because the rows name both a combo box and a spin box.
  auto* control = Find<QWidget>(h.dialog, qPrintable(name));
  // In the unfocused rows the clock face is given the focus, so the control under the wheel
  // certainly lacks it, whichever widget had it when the window opened.
  QWidget* focus = focused ? control : h.ClockFace();
  focus->setFocus();
  const MatchState before = h.dialog.GetMatchSnapshot().state;

  TurnWheel(control, angle);

  // A period started from the box moves the focus on to the first score.
  const bool started = focused && name == QStringLiteral("IDC_PERIOD");
  // Apart from a started period the focus must stay where it was, so turning the wheel over an
  // unfocused control may not draw the focus to it either.
  QCOMPARE(QApplication::focusWidget(), started ? h.Field("IDC_SCORE1") : focus);
  // The published match changes exactly in the focused rows. The question on the next line belongs
  // to the period box alone, so a focused score field changes without one.
  QCOMPARE(h.dialog.GetMatchSnapshot().state == before, !focused);
  QCOMPARE(h.answers.questions, focused && name == QStringLiteral("IDC_PERIOD") ? 1 : 0);
}

// Fields showed the locale's digits (Arabic-Indic under ar_EG); scoreboards and operators expect
// plain decimal digits, and the port never has a thousands separator.
void DialogFieldsTest::fieldsAndClockShowPlainDigitsWhateverTheLocale_data() {
  QTest::addColumn<QLocale>("locale");
  QTest::newRow("C") << QLocale::c();
  QTest::newRow("English, United States") << QLocale(QLocale::English, QLocale::UnitedStates);
  QTest::newRow("German, Germany") << QLocale(QLocale::German, QLocale::Germany);
  QTest::newRow("Arabic, Egypt") << QLocale(QLocale::Arabic, QLocale::Egypt);
  QTest::newRow("Persian, Iran") << QLocale(QLocale::Persian, QLocale::Iran);
  QTest::newRow("Bangla, Bangladesh") << QLocale(QLocale::Bangla, QLocale::Bangladesh);
}

void DialogFieldsTest::fieldsAndClockShowPlainDigitsWhateverTheLocale() {
  QFETCH(QLocale, locale);
  // Declared before the dialog so that its widgets are created under this locale, and destroyed
  // after it, as locals go in reverse order.
  const DefaultLocale defaultLocale(locale);
  ManualClock clock;
  // Five digits give a locale the chance to insert a thousands separator. The callback answers yes
  // to every question, so the period below starts without a message box.
  CBrantovelDlg dialog(12345, clock.Source(), [](QWidget*, const QString&, const QString&) { return true; });
  dialog.show();
  QCOMPARE(Find<QSpinBox>(dialog, "IDC_PORT")->text(), QStringLiteral("12345"));
  QSpinBox* score = Find<QSpinBox>(dialog, "IDC_SCORE1");
  // The key press after setValue makes the field format a stepped value as well, 998.
  score->setValue(999);
  QTest::keyClick(score, Qt::Key_Down);
  QCOMPARE(score->text(), QStringLiteral("998"));

  clock.Set(OnMatchDay(21, 35, 12, 600));
  auto* periods = Find<QComboBox>(dialog, "IDC_PERIOD");
  // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the test
  // emits it to start the period.
  periods->setCurrentIndex(1);
  emit periods->activated(1);
  clock.Set(OnMatchDay(21, 47, 46, 800));
  // A timer event sent straight to the dialog redraws the clock for the new instant at once,
  // without waiting for a real timer.
  QTimerEvent tick(9999);
  QCoreApplication::sendEvent(&dialog, &tick);

  QStringList startTexts;
  for (const char* name : {"IDC_START_HOUR", "IDC_START_MIN", "IDC_START_SEC", "IDC_START_TENTHS"}) {
    startTexts << Find<QSpinBox>(dialog, name)->text();
  }
  QCOMPARE(startTexts, (QStringList{"21", "35", "12", "6"}));
  // From 21:35:12.6 to 21:47:46.8 is 12 minutes 34.2 seconds, and the first period counts from
  // zero.
  QCOMPARE(Find<QLineEdit>(dialog, "IDC_CLOCK")->text(), QStringLiteral("12:34.2"));
}

// Types into one score and steps the other, checking after each that the published match holds
// both.
void DialogFieldsTest::eitherScoreChangePublishesBothScores() {
  DialogHarness h;
  h.dialog.show();
  QSpinBox* first = h.Field("IDC_SCORE1");
  // Selecting the text lets the typed digits replace the 0 instead of joining it.
  first->selectAll();
  QTest::keyClicks(first, QStringLiteral("12"));
  MatchState state = h.dialog.GetMatchSnapshot().state;
  QCOMPARE(state.score1, 12);
  QCOMPARE(state.score2, 0);

  QTest::keyClick(h.Field("IDC_SCORE2"), Qt::Key_Up);

  // The local state is a copy, so it has to be fetched again to see the second change.
  state = h.dialog.GetMatchSnapshot().state;
  QCOMPARE(state.score1, 12);
  QCOMPARE(state.score2, 1);
  QCOMPARE(h.dialog.GetState(), std::string("12 1 0 0 0"));
}

// Typing 4 and pressing Up leaves 5 in the field while the published minutes are still 0; the
// click then publishes the 5.
void DialogFieldsTest::additionalMinutesArePublishedOnlyByTheButton() {
  DialogHarness h;
  h.dialog.show();
  QSpinBox* additional = h.Field("IDC_ADDITIONAL");
  additional->selectAll();
  QTest::keyClicks(additional, QStringLiteral("4"));
  QTest::keyClick(additional, Qt::Key_Up);
  QCOMPARE(h.dialog.GetMatchSnapshot().state.additionalMinutes, 0);

  Find<QPushButton>(h.dialog, "IDC_UPDATE_ADDITIONAL")->click();

  QCOMPARE(h.dialog.GetState(), std::string("0 0 0 0 5"));
}

// Follows the operator's changes through to the text served over HTTP: first score, second score,
// match seconds, overtime seconds and additional minutes.
void DialogFieldsTest::serverReportsWhatTheDialogPublished() {
  DialogHarness h;
  h.dialog.show();
  QVERIFY(h.dialog.ServerPort() != 0);
  QCOMPARE(GetBody(h.dialog.ServerPort(), "/state"), std::optional<std::string>("0 0 0 0 0"));
  // The clock is set before the period is chosen, because the start is taken from it at that
  // moment.
  h.clock.Set(OnMatchDay(20, 47, 10));
  h.Choose(2);
  h.Field("IDC_SCORE1")->setValue(2);
  h.Field("IDC_SCORE2")->setValue(1);
  h.Field("IDC_ADDITIONAL")->setValue(4);
  Find<QPushButton>(h.dialog, "IDC_UPDATE_ADDITIONAL")->click();
  h.clock.Set(OnMatchDay(21, 35, 12, 600));

  // The second period has run 48:02.6 since 20:47:10. Less its 45 minutes, 182.6 seconds are
  // overtime, served rounded as 183, while the match seconds stop at 5400, which is 90 minutes.
  QCOMPARE(GetBody(h.dialog.ServerPort(), "/state"), std::optional<std::string>("2 1 5400 183 4"));
}

// The event a subscriber of /events receives for the dialog's published match at the clock's time.
std::string MatchEvent(CBrantovelDlg& dialog) {
  // Both the id and the data come from this one snapshot, so they describe the same revision. The
  // empty line at the end closes a server-sent event.
  const MatchSnapshot snapshot = dialog.GetMatchSnapshot();
  return "event: match\nid: " + std::to_string(snapshot.revision) + "\ndata: " + MatchStreamJson(snapshot) + "\n\n";
}

// Keeps one subscriber connected and checks that each kind of change arrives on its stream, then
// reads the same match from /match.json.
void DialogFieldsTest::everyPublicationReachesTheBroadcastFeeds() {
  DialogHarness h;
  h.clock.Set(OnMatchDay(20, 47, 10));
  h.dialog.show();
  RawHttpClient stream(h.dialog.ServerPort());
  QVERIFY(stream.Send("GET /events HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
  QVERIFY(stream.ReadResponse(true));
  // A new subscriber gets the current match straight away, before anything has changed.
  QCOMPARE(stream.ReadStreamMessage(), std::optional(MatchEvent(h.dialog)));

  h.Choose(2);
  QVERIFY(stream.StreamBrings(MatchEvent(h.dialog)));
  h.Field("IDC_SCORE1")->setValue(2);
  QVERIFY(stream.StreamBrings(MatchEvent(h.dialog)));
  // Setting the field publishes nothing by itself, so the event is expected only after the
  // button's click.
  h.Field("IDC_ADDITIONAL")->setValue(4);
  Find<QPushButton>(h.dialog, "IDC_UPDATE_ADDITIONAL")->click();
  QVERIFY(stream.StreamBrings(MatchEvent(h.dialog)));

  h.clock.Set(OnMatchDay(21, 35, 12, 600));
  const auto json = GetBody(h.dialog.ServerPort(), "/match.json");
  QVERIFY(json);
  // Only this stretch of the document is compared. With 3:02.6 of overtime gone the fourth added
  // minute is running, hence 90+4'.
  QVERIFY(json->find(R"("score1":2,"score2":0,"matchSeconds":5400,"overtimeSeconds":183,"additionalMinutes":4,)"
                     R"("clock":"90:00 + 03:02.6","broadcast":"90+4'")") != std::string::npos);
}

void DialogFieldsTest::restoredMatchIsShownAndServedWithoutAQuestion() {
  DialogHarness h;
  h.clock.Set(OnMatchDay(21, 35, 12, 600));
  QList<MatchState> published;
  // The listener is added before the match is restored, so a publication caused by restoring or
  // showing it would be caught in the list.
  h.dialog.Console().AddPublicationListener([&](const MatchState& match) { published << match; });
  h.dialog.Console().RestoreMatch({2, OnMatchDay(20, 47, 10, 300), 2, 1, 4});

  h.dialog.show();

  QCOMPARE(h.PeriodBox()->currentIndex(), 2);
  QCOMPARE(h.StartFields(), (QList<int>{20, 47, 10, 3}));
  QCOMPARE(h.Field("IDC_SCORE1")->value(), 2);
  QCOMPARE(h.Field("IDC_SCORE2")->value(), 1);
  QCOMPARE(h.Field("IDC_ADDITIONAL")->value(), 4);
  QCOMPARE(h.answers.questions, 0);
  QVERIFY(published.isEmpty());
  // The start is 0.3 seconds later than in the tests above, which leaves 182.3 seconds of
  // overtime, and that rounds down to 182.
  QCOMPARE(GetBody(h.dialog.ServerPort(), "/state"), std::optional<std::string>("2 1 5400 182 4"));
  // The clock face may be redrawn only after show() has returned, so the comparison is retried
  // while events are processed.
  QTRY_COMPARE(h.ClockFace()->text(), QStringLiteral("90:00 + 03:02.3"));

  // The operator's first change gives exactly one publication, and it carries the restored period,
  // start, first score and additional minutes along with the new second score.
  QTest::keyClick(h.Field("IDC_SCORE2"), Qt::Key_Up);
  QCOMPARE(published.size(), 1);
  QVERIFY(WithoutRecords(published.last()) == (MatchState{2, OnMatchDay(20, 47, 10, 300), 2, 2, 4}));
}

}  // namespace velmarch::test

QTEST_MAIN(velmarch::test::DialogFieldsTest)
#include "dialog_fields_test.moc"
