// A remote command on the real dialog: the field shows it as soon as the reply is out, and the
// operator's next key press starts from the new value.
#include <QtTest>

#include <future>
#include <string>

#include "dialog_harness.h"
#include "raw_http_client.h"

namespace velmarch::test {
namespace {

constexpr char kKey[] = "dialog-test-key";

// Sends one control command from another thread, as a Stream Deck would, while the dialog's loop runs.
std::future<std::optional<HttpResponse>> PostLater(std::uint16_t port, std::string target, std::string body) {
  return std::async(std::launch::async, [port, target = std::move(target), body = std::move(body)] {
    return Exchange(port, "POST " + target + " HTTP/1.1\r\nAuthorization: Bearer " + kKey +
                              "\r\nContent-Type: application/json\r\nContent-Length: " +
                              std::to_string(body.size()) + "\r\n\r\n" + body);
  });
}

// Runs the dialog's event loop until the reply has come.
std::optional<HttpResponse> AwaitReply(std::future<std::optional<HttpResponse>>& reply) {
  if (!QTest::qWaitFor([&] { return reply.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 10000)) {
    return std::nullopt;
  }
  return reply.get();
}

}  // namespace

class DialogControlTest : public QObject {
  Q_OBJECT

 private slots:
  void aCommandChangesTheFieldAndTheOperatorGoesOnFromIt();
  void onlyPeriodCommandsWaitWhileThePeriodQuestionIsOpen();
};

void DialogControlTest::aCommandChangesTheFieldAndTheOperatorGoesOnFromIt() {
  DialogHarness h;
  h.dialog.Console().EnableControl(kKey);
  h.dialog.show();
  QSpinBox* score = h.Field("IDC_SCORE2");
  score->setValue(2);

  auto reply = PostLater(h.dialog.ServerPort(), "/control/score2", R"({"add": 1})");
  const auto answer = AwaitReply(reply);

  QVERIFY(answer.has_value());
  QCOMPARE(answer->statusLine, std::string("HTTP/1.1 200 OK"));
  QCOMPARE(score->value(), 3);
  QCOMPARE(score->text(), QStringLiteral("3"));
  QVERIFY(answer->body.find("\"score2\":3") != std::string::npos);

  score->setFocus();
  QTest::keyClick(score, Qt::Key_Up);

  QCOMPARE(score->value(), 4);
  QCOMPARE(h.dialog.GetState(), std::string("0 4 0 0 0"));
}

void DialogControlTest::onlyPeriodCommandsWaitWhileThePeriodQuestionIsOpen() {
  DialogHarness h;
  h.dialog.Console().EnableControl(kKey);
  h.dialog.show();
  std::optional<HttpResponse> score;
  std::optional<HttpResponse> period;
  h.answers.whileAsked = [&] {
    auto scoreReply = PostLater(h.dialog.ServerPort(), "/control/score1", R"({"set": 5})");
    score = AwaitReply(scoreReply);
    auto periodReply = PostLater(h.dialog.ServerPort(), "/control/period", R"({"set": 2})");
    period = AwaitReply(periodReply);
  };

  h.Choose(1);

  // A goal scored while the operator answers still counts; the period is his to decide.
  QVERIFY(score.has_value() && period.has_value());
  QCOMPARE(score->statusLine.substr(0, 12), std::string("HTTP/1.1 200"));
  QCOMPARE(period->statusLine.substr(0, 12), std::string("HTTP/1.1 409"));
  QCOMPARE(h.Field("IDC_SCORE1")->value(), 5);
  QCOMPARE(h.dialog.GetMatchSnapshot().state.period, 1);
}

}  // namespace velmarch::test

QTEST_MAIN(velmarch::test::DialogControlTest)
#include "dialog_control_test.moc"
