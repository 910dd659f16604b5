// Control round trip on loopback: the real Qt dialog (offscreen) with the control API on, idle but
// for the clock timer, and a client thread that sends POST /control/score1 {"add":1} or {"add":-1}
// on one keep-alive connection and waits for each reply, which comes once the dialog shows the
// change. Prints p50, p99 and the maximum over the requests: control_round_trip [REQUESTS]
#include <QApplication>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "brantovel_dlg.h"
#include "raw_http_client.h"

namespace {

constexpr char kKey[] = "round-trip-benchmark-key";

// The request that moves the first score by step.
std::string Command(int step) {
  const std::string body = "{\"add\":" + std::to_string(step) + "}";
  return "POST /control/score1 HTTP/1.1\r\nHost: bench\r\nAuthorization: Bearer " + std::string(kKey) +
         "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Microseconds of each round trip, or an empty list when a reply was missing or refused.
std::vector<double> Measure(std::uint16_t port, int requests) {
  velmarch::test::RawHttpClient client(port);
  std::vector<double> micros;
  for (int i = 0; i < requests && client.Connected(); ++i) {
    const auto sent = std::chrono::steady_clock::now();
    if (!client.Send(Command(i % 2 == 0 ? 1 : -1))) return {};
    const auto reply = client.ReadResponse();
    if (!reply || reply->statusLine != "HTTP/1.1 200 OK") return {};
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - sent).count());
  }
  return micros;
}

double Percentile(std::vector<double> values, double share) {
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1));
  return values[index];
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const int requests = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
  velmarch::CBrantovelDlg dialog(0);
  dialog.Console().EnableControl(kKey);
  dialog.show();
  std::vector<double> micros;
  std::thread client([&] {
    micros = Measure(dialog.ServerPort(), requests);
    QMetaObject::invokeMethod(&application, &QApplication::quit, Qt::QueuedConnection);
  });
  QApplication::exec();
  client.join();
  if (micros.size() != static_cast<std::size_t>(requests)) {
    std::fprintf(stderr, "a control request failed\n");
    return 1;
  }
  std::printf("%d control requests, round trip in microseconds: p50 %.0f, p99 %.0f, max %.0f\n", requests,
              Percentile(micros, 0.50), Percentile(micros, 0.99), Percentile(micros, 1.0));
  return 0;
}
