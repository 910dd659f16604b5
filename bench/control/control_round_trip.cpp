// Control round trip on loopback: the real Qt dialog (offscreen) with the control API on, idle but
// for the clock timer, and a client thread that sends POST /control/score1 {"add":1} or {"add":-1}
// on one keep-alive connection and waits for each reply, which comes once the dialog shows the
// change; then the same with a journal, each reply coming once the change is flushed to disk.
// Prints p50, p99 and the maximum over the requests of each, and the journal's p50 as a multiple of
// the one without: control_round_trip [REQUESTS [FOLDER]]. The journal goes into FOLDER (the current
// one by default): give a folder on the real disk, not on a tmpfs, for a figure that means anything.
#include <QApplication>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "brantovel_dlg.h"
#include "journal_link.h"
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

// The value below which share of values lie.
double Percentile(std::vector<double> values, double share) {
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1));
  return values[index];
}

// Runs the requests against a fresh dialog, with a journal at journal unless it is empty; the
// microseconds of each, or an empty list when one failed.
std::vector<double> RunDialog(int requests, const std::filesystem::path& journal) {
  velmarch::CBrantovelDlg dialog(0);
  dialog.Console().EnableControl(kKey);
  std::unique_ptr<velmarch::JournalLink> link;
  if (!journal.empty()) {
    const auto say = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    link = velmarch::ConnectJournal(journal, dialog.Console(), say, [say](const std::string& line, bool) { say(line); });
    if (!link) return {};
  }
  dialog.show();
  std::vector<double> micros;
  std::thread client([&] {
    micros = Measure(dialog.ServerPort(), requests);
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
  });
  QApplication::exec();
  client.join();
  return micros.size() == static_cast<std::size_t>(requests) ? micros : std::vector<double>();
}

// Prints one line of figures.
void Print(const char* what, int requests, const std::vector<double>& micros) {
  std::printf("%s: %d control requests, round trip in microseconds: p50 %.0f, p99 %.0f, max %.0f\n", what, requests,
              Percentile(micros, 0.50), Percentile(micros, 0.99), Percentile(micros, 1.0));
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const int requests = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
  const std::filesystem::path folder = argc > 2 ? argv[2] : ".";
  const std::filesystem::path journal = folder / "control_round_trip.journal.json";
  const std::vector<double> bare = RunDialog(requests, {});
  const std::vector<double> journaled = RunDialog(requests, journal);
  for (const char* suffix : {"", ".prev", ".tmp", ".room", ".lock"}) {
    std::filesystem::path file = journal;
    file += suffix;
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
  }
  if (bare.empty() || journaled.empty()) {
    std::fprintf(stderr, "a control request failed\n");
    return 1;
  }
  Print("without a journal", requests, bare);
  Print("with a journal", requests, journaled);
  std::printf("the journal's p50 is %.1f times the one without\n",
              Percentile(journaled, 0.50) / Percentile(bare, 0.50));
  return 0;
}
