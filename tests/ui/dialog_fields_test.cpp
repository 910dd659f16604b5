// The numeric fields of the real dialog: ranges and wrapping, what their changes publish, and when.
#include <QPushButton>
#include <QtTest>

#include "dialog_harness.h"
#include "local_instant.h"
#include "loopback_http.h"
#include "match_feed.h"
#include "raw_http_client.h"

namespace velmarch::testing {

// Every test, and every data row, builds its own dialog, so no value or published state carries
// over from one to the next.
class DialogFieldsTest : public QObject {
  Q_OBJECT

 private slots:
  void nothingIsPublishedBeforeTheDialogIsInitialised();
  void fieldsStopOrWrapAtTheEndsOfTheirRanges_data();
  void fieldsStopOrWrapAtTheEndsOfTheirRanges();
  void portFieldShowsPlainDigits();
  void eitherScoreChangePublishesBothScores();
  void additionalMinutesArePublishedOnlyByTheButton();
  void serverReportsWhatTheDialogPublished();
  void everyPublicationReachesTheBroadcastFeeds();
};

// Sets fields while the dialog is still hidden: the published state must stay all zero, and
// showing the dialog must put the fields back to 0 rather than publish the early values.
void DialogFieldsTest::nothingIsPublishedBeforeTheDialogIsInitialised() {
  DialogHarness h;
  for (const char* name : {"IDC_START_HOUR", "IDC_START_MIN", "IDC_START_SEC", "IDC_START_TENTHS", "IDC_SCORE1",
                           "IDC_SCORE2"}) {
    // 7 lies within the range of each of these fields, so it is not clamped, and it differs from
    // the 0 expected later.
    h.Field(name)->setValue(7);
  }
  QCOMPARE(h.dialog.GetState(), std::string("0 0 0 0 0"));

  h.dialog.show();

  QVERIFY(h.dialog.GetMatchSnapshot().state == MatchState{});
  QCOMPARE(h.StartFields(), (QList<int>{0, 0, 0, 0}));
  QCOMPARE(h.Field("IDC_SCORE1")->value(), 0);
}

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

// Presses Down at 0 and Up at the top. The minute field goes from 0 to 59 and from 59 to 0, while
// the hour field stays at 0 and at 23.
void DialogFieldsTest::fieldsStopOrWrapAtTheEndsOfTheirRanges() {
  QFETCH(QString, name);
  QFETCH(int, top);
  QFETCH(bool, wraps);
  DialogHarness h;
  h.dialog.show();
  auto* field = h.Field(qPrintable(name));
  field->setEnabled(true);  // the port field is disabled while the server runs
  field->setValue(0);

  QTest::keyClick(field, Qt::Key_Down);
  QCOMPARE(field->value(), wraps ? top : 0);
  field->setValue(top);
  QTest::keyClick(field, Qt::Key_Up);
  QCOMPARE(field->value(), wraps ? 0 : top);
}

// A five-digit port would show a group separator, as in "12,345", if the field used one. The clock
// is declared before the dialog and so outlives it.
void DialogFieldsTest::portFieldShowsPlainDigits() {
  ManualClock clock;
  CBrantovelDlg dialog(12345, clock.Source());
  dialog.show();
  QCOMPARE(Find<QSpinBox>(dialog, "IDC_PORT")->text(), QStringLiteral("12345"));
}

void DialogFieldsTest::eitherScoreChangePublishesBothScores() {
  DialogHarness h;
  h.dialog.show();
  QSpinBox* first = h.Field("IDC_SCORE1");
  // Selecting the old text makes the typed digits replace the 0 instead of joining it.
  first->selectAll();
  QTest::keyClicks(first, QStringLiteral("12"));
  MatchState state = h.dialog.GetMatchSnapshot().state;
  QCOMPARE(state.score1, 12);
  QCOMPARE(state.score2, 0);

  // Only the second score changes here, so the 12 checked next shows that publishing one score
  // does not lose the other.
  QTest::keyClick(h.Field("IDC_SCORE2"), Qt::Key_Up);

  state = h.dialog.GetMatchSnapshot().state;
  QCOMPARE(state.score1, 12);
  QCOMPARE(state.score2, 1);
  QCOMPARE(h.dialog.GetState(), std::string("12 1 0 0 0"));
}

void DialogFieldsTest::additionalMinutesArePublishedOnlyByTheButton() {
  DialogHarness h;
  h.dialog.show();
  QSpinBox* additional = h.Field("IDC_ADDITIONAL");
  additional->selectAll();
  QTest::keyClicks(additional, QStringLiteral("4"));
  // Typing 4 and stepping up leaves 5 in the field, yet the published minutes stay 0 until the
  // button is clicked.
  QTest::keyClick(additional, Qt::Key_Up);
  QCOMPARE(h.dialog.GetMatchSnapshot().state.additionalMinutes, 0);

  Find<QPushButton>(h.dialog, "IDC_UPDATE_ADDITIONAL")->click();

  QCOMPARE(h.dialog.GetState(), std::string("0 0 0 0 5"));
}

// Choosing period 2 at 20:47:10 starts it at 45:00. At 21:35:12.6, 48:02.6 has passed, which makes
// 93:02.6: the match time stops at 5400 seconds and the 182.6 beyond it are reported as 183. The
// five numbers are the two scores, match seconds, overtime seconds and additional minutes.
void DialogFieldsTest::serverReportsWhatTheDialogPublished() {
  DialogHarness h;
  h.dialog.show();
  QVERIFY(h.dialog.ServerPort() != 0);
  QCOMPARE(GetBody(h.dialog.ServerPort(), "/state"), std::optional<std::string>("0 0 0 0 0"));
  h.clock.Set(OnMatchDay(20, 47, 10));
  h.Choose(2);
  h.Field("IDC_SCORE1")->setValue(2);
  h.Field("IDC_SCORE2")->setValue(1);
  h.Field("IDC_ADDITIONAL")->setValue(4);
  Find<QPushButton>(h.dialog, "IDC_UPDATE_ADDITIONAL")->click();
  h.clock.Set(OnMatchDay(21, 35, 12, 600));

  QCOMPARE(GetBody(h.dialog.ServerPort(), "/state"), std::optional<std::string>("2 1 5400 183 4"));
}

// The event a subscriber of /events receives for the dialog's published match at the clock's time.
std::string MatchEvent(CBrantovelDlg& dialog) {
  // The blank line ends the event. The expected text comes from the dialog's own snapshot, so it
  // has to be built after the change it should show.
  return "event: match\ndata: " + MatchJson(dialog.GetMatchSnapshot()) + "\n\n";
}

// Whether the stream brings the expected event; wakes that come close together may merge into one
// event with the latest match, so earlier events of a burst may or may not come first.
bool StreamBrings(RawHttpClient& stream, const std::string& expected) {
  // The limit of eight messages makes a wrong event fail the test instead of keeping it reading
  // for as long as events arrive.
  for (int message = 0; message < 8; ++message) {
    const auto event = stream.ReadStreamMessage();
    if (!event) return false;
    if (*event == expected) return true;
  }
  return false;
}

void DialogFieldsTest::everyPublicationReachesTheBroadcastFeeds() {
  DialogHarness h;
  h.clock.Set(OnMatchDay(20, 47, 10));
  h.dialog.show();
  RawHttpClient stream(h.dialog.ServerPort());
  QVERIFY(stream.Send("GET /events HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
  QVERIFY(stream.ReadResponse(true));
  // Nothing has changed since the subscription, so the first event must be the current match
  // exactly, with no earlier ones to skip.
  QCOMPARE(stream.ReadStreamMessage(), std::optional(MatchEvent(h.dialog)));

  h.Choose(2);
  QVERIFY(StreamBrings(stream, MatchEvent(h.dialog)));
  h.Field("IDC_SCORE1")->setValue(2);
  QVERIFY(StreamBrings(stream, MatchEvent(h.dialog)));
  // The field alone publishes nothing; the event awaited below comes from the button's click.
  h.Field("IDC_ADDITIONAL")->setValue(4);
  Find<QPushButton>(h.dialog, "IDC_UPDATE_ADDITIONAL")->click();
  QVERIFY(StreamBrings(stream, MatchEvent(h.dialog)));

  h.clock.Set(OnMatchDay(21, 35, 12, 600));
  const auto json = GetBody(h.dialog.ServerPort(), "/match.json");
  QVERIFY(json);
  // Compares only a part of the document, as other members may surround it. The same 182.6 seconds
  // appear rounded up to 183, as 03:02.6 on the clock, and as 90+4' in the broadcast form, since
  // the fourth minute past 90 is running.
  QVERIFY(json->find(R"("score1":2,"score2":0,"matchSeconds":5400,"overtimeSeconds":183,"additionalMinutes":4,)"
                     R"("clock":"90:00 + 03:02.6","broadcast":"90+4'")") != std::string::npos);
}

}  // namespace velmarch::testing

QTEST_MAIN(velmarch::testing::DialogFieldsTest)
#include "dialog_fields_test.moc"
