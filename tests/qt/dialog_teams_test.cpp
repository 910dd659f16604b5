// The team names over the score fields of the real dialog: none without teams, each team's name
// above its score as typed, and a name too long for its place cut with an ellipsis.
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include <string>

#include "dialog_harness.h"
#include "scoped_format.h"

namespace velmarch::test {

class DialogTeamsTest : public QObject {
  Q_OBJECT

 private slots:
  void withoutTeamsTheNamesAreEmpty();
  void eachNameStandsAboveItsScoreAsTyped();
  void aNameTooLongForItsPlaceEndsInAnEllipsis();
  void theShootoutCallsTheTeamsByTheirNames();
};

namespace {

QLabel* NameLabel(DialogHarness& h, int team) {
  return Find<QLabel>(h.dialog, team == 1 ? "IDC_TEAM1_NAME" : "IDC_TEAM2_NAME");
}

// Opens the dialog with these two names.
void OpenWithNames(DialogHarness& h, const std::string& first, const std::string& second) {
  MatchTeams teams;
  teams.Team(1).name = first;
  teams.Team(2).name = second;
  h.dialog.Console().SetTeams(teams);
  h.dialog.show();
}

}  // namespace

void DialogTeamsTest::withoutTeamsTheNamesAreEmpty() {
  DialogHarness h;
  h.dialog.show();

  QCOMPARE(NameLabel(h, 1)->text(), QString());
  QCOMPARE(NameLabel(h, 2)->text(), QString());
}

void DialogTeamsTest::eachNameStandsAboveItsScoreAsTyped() {
  DialogHarness h;
  OpenWithNames(h, "<b>&\"", "S\u00f6dra \u00c5sen");

  QCOMPARE(NameLabel(h, 1)->text(), QStringLiteral("<b>&\""));
  QCOMPARE(NameLabel(h, 2)->text(), QString::fromUtf8("S\u00f6dra \u00c5sen"));
  for (const int team : {1, 2}) {
    const QRect name = NameLabel(h, team)->geometry();
    const QRect score = h.Field(team == 1 ? "IDC_SCORE1" : "IDC_SCORE2")->geometry();
    const QByteArray row = QByteArray("team ") + QByteArray::number(team);
    QVERIFY2(name.bottom() < score.top(), row.constData());
    QVERIFY2(name.left() <= score.left() && name.right() >= score.left(), row.constData());
  }
  // Team 1's name ends over its score, team 2's begins over its own.
  QVERIFY(NameLabel(h, 1)->alignment() & Qt::AlignRight);
  QVERIFY(NameLabel(h, 2)->alignment() & Qt::AlignLeft);
  QCOMPARE(NameLabel(h, 1)->textFormat(), Qt::PlainText);
}

void DialogTeamsTest::aNameTooLongForItsPlaceEndsInAnEllipsis() {
  DialogHarness h;
  const std::string longest(MatchTeams::kLongestName, 'W');
  OpenWithNames(h, longest, "Short");

  const QLabel* label = NameLabel(h, 1);
  QVERIFY(label->text().endsWith(QChar(0x2026)));
  QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width());
  QCOMPARE(NameLabel(h, 2)->text(), QStringLiteral("Short"));
}

// The next-kick line names the team to kick with letters beyond ASCII, and the face the winner by
// its short name: what the console tells the view reaches the dialog's widgets as it is.
void DialogTeamsTest::theShootoutCallsTheTeamsByTheirNames() {
  ScopedFormat format("2x45+pen");
  DialogHarness h;
  MatchTeams teams;
  teams.Team(1) = {.name = "Northfield Rovers", .shortName = "NFR"};
  teams.Team(2).name = "S\u00f6dra \u00c5sen";
  h.dialog.Console().SetTeams(teams);
  using enum KickResult;
  h.dialog.Console().RestoreMatch({.period = 3, .shootout = {.begun = true, .kicks = {{1, kScored}}}});
  h.dialog.show();
  QCOMPARE(Find<QLabel>(h.dialog, "IDC_STATUS_LINE")->text(), QString::fromUtf8("Next kick: S\u00f6dra \u00c5sen"));

  for (const char* button : {"IDC_KICK2_MISSED", "IDC_KICK1_SCORED", "IDC_KICK2_MISSED", "IDC_KICK1_SCORED",
                             "IDC_KICK2_MISSED"}) {
    Find<QPushButton>(h.dialog, button)->click();
  }
  h.Tick();
  QCOMPARE(h.ClockFace()->text(), QStringLiteral("Pens 3-0 NFR"));
}

}  // namespace velmarch::test

QTEST_MAIN(velmarch::test::DialogTeamsTest)
#include "dialog_teams_test.moc"
