// Control round trip on loopback: the real Qt dialog (offscreen) with the control API on, idle but
// for the clock timer, and a client thread that sends POST /control/score1 {"add":1} or {"add":-1}
// on one keep-alive connection and waits for each reply, which comes once the dialog shows the
// change. Three runs in one process: with nothing else; with SUBSCRIBERS /events streams open (read
// by one epoll thread), each change published to all of them; and with a journal, each reply coming
// once the change is flushed to disk. Prints p50, p99 and the maximum of each run and the ratios of
// the second and third to the first: control_round_trip [REQUESTS [SUBSCRIBERS [FOLDER]]]. The
// journal goes into FOLDER (the current one by default): give a folder on the real disk, not on a
// tmpfs, for a figure that means anything.
#include <QApplication>
#include <QTimer>

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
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

// Subscribers of /events whose streams one thread reads away for as long as they are open.
class Subscribers {
 public:
  Subscribers(std::uint16_t port, int count) : m_epoll(epoll_create1(0)) {
    static constexpr char kRequest[] = "GET /events HTTP/1.1\r\nHost: bench\r\n\r\n";
    for (int i = 0; i < count; ++i) {
      const int fd = socket(AF_INET, SOCK_STREAM, 0);
      const sockaddr_in address = velmarch::test::Loopback(port);
      if (fd < 0 || connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
          send(fd, kRequest, sizeof kRequest - 1, MSG_NOSIGNAL) <= 0) {
        if (fd >= 0) close(fd);
        continue;
      }
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
      epoll_event watch{};
      watch.events = EPOLLIN;
      watch.data.fd = fd;
      epoll_ctl(m_epoll, EPOLL_CTL_ADD, fd, &watch);
      m_fds.push_back(fd);
    }
    m_reader = std::thread([this] { Read(); });
  }
  ~Subscribers() {
    m_stop = true;
    m_reader.join();
    for (const int fd : m_fds) close(fd);
    close(m_epoll);
  }
  Subscribers(const Subscribers&) = delete;
  Subscribers& operator=(const Subscribers&) = delete;

 private:
  void Read() {
    std::vector<epoll_event> ready(256);
    char sink[65536];
    while (!m_stop) {
      const int count = epoll_wait(m_epoll, ready.data(), static_cast<int>(ready.size()), 10);
      for (int i = 0; i < count; ++i) {
        while (recv(ready[static_cast<std::size_t>(i)].data.fd, sink, sizeof sink, 0) > 0) {
        }
      }
    }
  }

  int m_epoll;
  std::vector<int> m_fds;
  std::atomic<bool> m_stop{false};
  std::thread m_reader;
};

// The value below which share of values lie.
double Percentile(std::vector<double> values, double share) {
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1));
  return values[index];
}

// Runs the requests against a fresh dialog, with a journal at journal unless it is empty and with
// subscribers /events streams open; the microseconds of each, or an empty list when one failed.
std::vector<double> RunDialog(int requests, const std::filesystem::path& journal, int subscribers = 0) {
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
    const Subscribers streams(dialog.ServerPort(), subscribers);
    // Lets every subscriber take its first match before the requests begin.
    if (subscribers > 0) std::this_thread::sleep_for(std::chrono::seconds(1));
    micros = Measure(dialog.ServerPort(), requests);
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
  });
  QApplication::exec();
  client.join();
  return micros.size() == static_cast<std::size_t>(requests) ? micros : std::vector<double>();
}

// Prints one line of figures.
void Print(const std::string& what, int requests, const std::vector<double>& micros) {
  std::printf("%s: %d control requests, round trip in microseconds: p50 %.0f, p99 %.0f, max %.0f\n", what.c_str(),
              requests, Percentile(micros, 0.50), Percentile(micros, 0.99), Percentile(micros, 1.0));
}

// Prints how a run compares with the one with nothing else.
void PrintRatio(const std::string& what, const std::vector<double>& micros, const std::vector<double>& alone) {
  std::printf("%s / alone: p50 %.2f, p99 %.2f\n", what.c_str(), Percentile(micros, 0.50) / Percentile(alone, 0.50),
              Percentile(micros, 0.99) / Percentile(alone, 0.99));
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const int requests = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
  const int subscribers = argc > 2 ? std::max(0, std::atoi(argv[2])) : 1000;
  const std::filesystem::path folder = argc > 3 ? argv[3] : ".";
  const std::filesystem::path journal = folder / "control_round_trip.journal.json";
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);
  const std::vector<double> alone = RunDialog(requests, {});
  const std::vector<double> watched = RunDialog(requests, {}, subscribers);
  const std::vector<double> journaled = RunDialog(requests, journal);
  for (const char* suffix : {"", ".prev", ".tmp", ".room", ".lock"}) {
    std::filesystem::path file = journal;
    file += suffix;
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
  }
  if (alone.empty() || watched.empty() || journaled.empty()) {
    std::fprintf(stderr, "a control request failed\n");
    return 1;
  }
  const std::string streams = "with " + std::to_string(subscribers) + " subscribers";
  Print("alone", requests, alone);
  Print(streams, requests, watched);
  Print("with a journal", requests, journaled);
  PrintRatio(streams, watched, alone);
  PrintRatio("with a journal", journaled, alone);
  return 0;
}
