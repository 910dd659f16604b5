// The fan-out benchmark: holds N /events subscribers of a sender process open from one epoll loop,
// publishes 20 times and measures, for each publication, the time until the last subscriber has it,
// while a poller asks our server for /state every 10 ms on a connection of its own. Also reports the
// sender's resident memory (each subscriber's share of it, and what is left over the start once all
// have left) and the CPU time it spent on the publications. The senders take turns within every
// round: our server and the bare sender, each without events, with 40 events recorded (a subscriber
// gets their list when it connects), with 40 recorded and one more card with each publication, and
// with 2,000 recorded. Each row pools the rounds' publications, and gives the time to the last
// subscriber as a ratio to the bare sender's with the same bytes, and the memory per subscriber as
// a ratio to the same sender's without events.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPublications = 20;
constexpr int kMaxConnecting = 256;
constexpr auto kPollInterval = std::chrono::milliseconds(10);
constexpr auto kPause = std::chrono::milliseconds(100);
constexpr auto kPublicationDeadline = std::chrono::seconds(10);
constexpr auto kSubscribeDeadline = std::chrono::seconds(120);
constexpr char kScoreField[] = "\"score1\":";

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The value at quantile q (0..1) of samples, nearest rank.
double Quantile(std::vector<double> samples, double q) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  const auto rank = static_cast<std::size_t>(q * static_cast<double>(samples.size()) + 0.999999);
  return samples[std::clamp<std::size_t>(rank, 1, samples.size()) - 1];
}

// The server process, its input (one line per publication) and its port.
struct ServerProcess {
  pid_t pid = -1;
  int input = -1;
  std::uint16_t port = 0;
};

std::optional<ServerProcess> Launch(const std::string& program, const std::vector<std::string>& arguments) {
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) return std::nullopt;
  const pid_t pid = fork();
  if (pid < 0) return std::nullopt;
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    close(in[1]);
    close(out[0]);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  char line[32] = {};
  const ssize_t got = read(out[0], line, sizeof line - 1);
  close(out[0]);
  if (got <= 0) return std::nullopt;
  return ServerProcess{pid, in[1], static_cast<std::uint16_t>(std::atoi(line))};
}

// One field of /proc/PID/status in kB, such as VmRSS or VmHWM.
long StatusKilobytes(pid_t pid, const std::string& field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
  }
  return -1;
}

// User plus system CPU time of a process so far.
double CpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14 || i == 15) ticks += std::atof(field.c_str());
  }
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

int Connect(std::uint16_t port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 && errno != EINPROGRESS) {
    close(fd);
    return -1;
  }
  return fd;
}

// One subscriber: its socket, what is left of its input to search, and the last publication seen.
struct Subscriber {
  int fd = -1;
  bool requested = false;
  std::string tail;
  int seen = -1;
};

// A keep-alive /state poller: when its request went out and the latencies of its replies.
struct Poller {
  int fd = -1;
  bool connected = false;
  std::optional<Clock::time_point> sentAt;
  Clock::time_point nextAt;
  std::string input;
  std::vector<double> latencies;
  bool recording = false;
};

class Bench {
 public:
  explicit Bench(std::uint16_t port) : m_port(port), m_epoll(epoll_create1(0)) {}
  ~Bench() {
    LeaveAll();
    if (m_poller.fd >= 0) close(m_poller.fd);
    close(m_epoll);
  }

  // Opens n subscribers, a few hundred connecting at a time, and the /state poller when asked; the
  // number of subscribers that got their first event.
  int Subscribe(int n, bool poll) {
    m_subscribers.resize(static_cast<std::size_t>(n));
    int opened = 0;
    const auto deadline = Clock::now() + kSubscribeDeadline;
    while (m_live < n && Clock::now() < deadline) {
      while (opened < n && opened - m_live < kMaxConnecting) Open(opened++);
      Turn(10);
    }
    if (poll) {
      m_poller.fd = Connect(m_port);
      Watch(m_poller.fd, -1, EPOLLOUT | EPOLLIN);
    }
    return m_live;
  }

  // Publishes through the server's input and waits until every live subscriber has the publication.
  std::optional<double> Publish(int server, int number) {
    const auto start = Clock::now();
    if (write(server, "\n", 1) != 1) return std::nullopt;
    while (m_reached[number] < m_live) {
      if (Clock::now() - start > kPublicationDeadline) return std::nullopt;
      Turn(1);
    }
    return Milliseconds(m_reachedAt[number] - start);
  }

  // Keeps the loop (and the poller) going for a while.
  void Idle(Clock::duration span) {
    const auto end = Clock::now() + span;
    while (Clock::now() < end) Turn(1);
  }

  // Closes every subscriber, as a crowd leaving.
  void LeaveAll() {
    for (auto& s : m_subscribers) {
      if (s.fd >= 0) close(s.fd);
      s.fd = -1;
    }
  }

  void RecordPolls(bool on) { m_poller.recording = on; }
  const std::vector<double>& PollLatencies() const { return m_poller.latencies; }

 private:
  void Open(int index) {
    Subscriber& s = m_subscribers[static_cast<std::size_t>(index)];
    s.fd = Connect(m_port);
    if (s.fd >= 0) Watch(s.fd, index, EPOLLOUT | EPOLLIN);
  }

  void Watch(int fd, int index, unsigned events) {
    epoll_event e{};
    e.events = events;
    e.data.u64 = static_cast<std::uint64_t>(static_cast<std::int64_t>(index));
    epoll_ctl(m_epoll, EPOLL_CTL_ADD, fd, &e);
  }

  void Rewatch(int fd, int index, unsigned events) {
    epoll_event e{};
    e.events = events;
    e.data.u64 = static_cast<std::uint64_t>(static_cast<std::int64_t>(index));
    epoll_ctl(m_epoll, EPOLL_CTL_MOD, fd, &e);
  }

  // One pass of the loop: waits up to timeoutMs for sockets, then serves the poller's schedule.
  void Turn(int timeoutMs) {
    epoll_event events[512];
    const int count = epoll_wait(m_epoll, events, 512, timeoutMs);
    const auto now = Clock::now();
    for (int i = 0; i < count; ++i) {
      const auto index = static_cast<std::int64_t>(events[i].data.u64);
      if (index < 0) {
        OnPoller(events[i].events, now);
      } else {
        OnSubscriber(m_subscribers[static_cast<std::size_t>(index)], static_cast<int>(index), events[i].events, now);
      }
    }
    SendPoll(Clock::now());
  }

  void OnSubscriber(Subscriber& s, int index, unsigned events, Clock::time_point now) {
    if (!s.requested && (events & EPOLLOUT) != 0) {
      static constexpr char kRequest[] = "GET /events HTTP/1.1\r\nHost: bench\r\n\r\n";
      if (send(s.fd, kRequest, sizeof kRequest - 1, MSG_NOSIGNAL) > 0) s.requested = true;
      Rewatch(s.fd, index, EPOLLIN);
    }
    if ((events & EPOLLIN) == 0) return;
    char buffer[16384];
    ssize_t got;
    while ((got = recv(s.fd, buffer, sizeof buffer, 0)) > 0) s.tail.append(buffer, static_cast<std::size_t>(got));
    Scan(s, now);
  }

  // Finds the publications in what a subscriber received; keeps only a tail that may hold a split field.
  void Scan(Subscriber& s, Clock::time_point now) {
    std::size_t at = 0;
    std::size_t consumed = 0;
    while ((at = s.tail.find(kScoreField, at)) != std::string::npos) {
      const std::size_t digits = at + sizeof kScoreField - 1;
      const std::size_t end = s.tail.find_first_not_of("0123456789", digits);
      if (end == std::string::npos) break;
      const int number = std::atoi(s.tail.c_str() + digits);
      for (int k = s.seen + 1; k <= number; ++k) Reached(k, now);
      if (s.seen < 0 && number >= 0) ++m_live;
      s.seen = std::max(s.seen, number);
      at = consumed = end;
    }
    s.tail.erase(0, std::max(consumed, s.tail.size() > 64 ? s.tail.size() - 64 : 0));
  }

  void Reached(int number, Clock::time_point now) {
    if (number <= 0 || number > kPublications) return;
    if (++m_reached[number] == m_live) m_reachedAt[number] = now;
  }

  void OnPoller(unsigned events, Clock::time_point now) {
    if ((events & EPOLLOUT) != 0 && !m_poller.connected) {
      m_poller.connected = true;
      Rewatch(m_poller.fd, -1, EPOLLIN);
    }
    char buffer[4096];
    ssize_t got;
    while ((got = recv(m_poller.fd, buffer, sizeof buffer, 0)) > 0) {
      m_poller.input.append(buffer, static_cast<std::size_t>(got));
    }
    const std::size_t head = m_poller.input.find("\r\n\r\n");
    const std::size_t lengthAt = m_poller.input.find("Content-Length: ");
    if (head == std::string::npos || lengthAt == std::string::npos || !m_poller.sentAt) return;
    const auto length = static_cast<std::size_t>(std::atol(m_poller.input.c_str() + lengthAt + 16));
    if (m_poller.input.size() < head + 4 + length) return;
    m_poller.input.erase(0, head + 4 + length);
    if (m_poller.recording) m_poller.latencies.push_back(Milliseconds(now - *m_poller.sentAt));
    m_poller.sentAt.reset();
    m_poller.nextAt = now + kPollInterval;
  }

  void SendPoll(Clock::time_point now) {
    if (!m_poller.connected || m_poller.sentAt || now < m_poller.nextAt) return;
    static constexpr char kRequest[] = "GET /state HTTP/1.1\r\nHost: bench\r\n\r\n";
    if (send(m_poller.fd, kRequest, sizeof kRequest - 1, MSG_NOSIGNAL) > 0) m_poller.sentAt = now;
  }

  std::uint16_t m_port;
  int m_epoll;
  std::vector<Subscriber> m_subscribers;
  int m_live = 0;
  int m_reached[kPublications + 1] = {};
  Clock::time_point m_reachedAt[kPublications + 1];
  Poller m_poller;
};

// One way of sending: the program, its arguments, and whether it answers /state.
struct Sender {
  const char* name;
  const char* events;
  std::string program;
  std::vector<std::string> arguments;
  bool answersState;
  // The bare sender's row with the same bytes, and this sender's row without events, as indexes
  // into the senders.
  std::size_t bare;
  std::size_t empty;
};

// What the runs of one sender gave, pooled over the rounds.
struct Pooled {
  int runs = 0;
  int held = 0;
  int delivered = 0;
  std::vector<double> latencies;
  std::vector<double> polls;
  long rssKb = 0;
  // The sender's resident memory before its first subscriber, and its anonymous memory once all
  // have left again over that before the first.
  long baseRssKb = 0;
  long leftRssKb = 0;
  double cpu = 0;
};

// One run: n subscribers against a fresh sender; false when the sender would not start.
bool Run(const Sender& sender, int n, Pooled& pooled) {
  const auto server = Launch(sender.program, sender.arguments);
  if (!server) {
    std::fprintf(stderr, "cannot start %s\n", sender.program.c_str());
    return false;
  }
  {
    Bench bench(server->port);
    const long baseRssKb = StatusKilobytes(server->pid, "VmRSS");
    // The code pages that the subscribers' first requests bring in stay resident: what must come
    // back is the memory the process allocated, its anonymous share.
    const long baseAnonKb = StatusKilobytes(server->pid, "RssAnon");
    pooled.held += bench.Subscribe(n, sender.answersState);
    bench.Idle(std::chrono::milliseconds(500));
    const long rssKb = StatusKilobytes(server->pid, "VmRSS");
    if (rssKb > pooled.rssKb) {
      pooled.rssKb = rssKb;
      pooled.baseRssKb = baseRssKb;
    }
    const double cpuBefore = CpuSeconds(server->pid);
    bench.RecordPolls(true);
    for (int k = 1; k <= kPublications; ++k) {
      const auto latency = bench.Publish(server->input, k);
      if (latency) {
        pooled.latencies.push_back(*latency);
        ++pooled.delivered;
      }
      bench.Idle(kPause);
    }
    bench.RecordPolls(false);
    pooled.cpu += CpuSeconds(server->pid) - cpuBefore;
    bench.LeaveAll();
    bench.Idle(std::chrono::milliseconds(500));
    pooled.leftRssKb = std::max(pooled.leftRssKb, StatusKilobytes(server->pid, "RssAnon") - baseAnonKb);
    pooled.polls.insert(pooled.polls.end(), bench.PollLatencies().begin(), bench.PollLatencies().end());
    close(server->input);
    int status = 0;
    waitpid(server->pid, &status, 0);
  }
  ++pooled.runs;
  return true;
}

// A number with thousands separators, as the tables write them.
std::string Grouped(long value) {
  std::string digits = std::to_string(value);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), ",");
  return digits;
}

// The rows of one N, once every sender has had its rounds; false when a run fell short.
bool PrintRows(int n, int rounds, const std::vector<Sender>& senders, const std::vector<Pooled>& pooled) {
  bool complete = true;
  for (std::size_t i = 0; i < senders.size(); ++i) {
    const Pooled& p = pooled[i];
    const Pooled& bare = pooled[senders[i].bare];
    const double p50 = Quantile(p.latencies, 0.5);
    const double p99 = Quantile(p.latencies, 0.99);
    const int expected = kPublications * p.runs;
    // Each subscriber's share of the memory the sender grew by while they were there.
    const double perSubscriberKb = static_cast<double>(p.rssKb - p.baseRssKb) / std::max(1, n);
    const Pooled& empty = pooled[senders[i].empty];
    const double emptyPerSubscriberKb = static_cast<double>(empty.rssKb - empty.baseRssKb) / std::max(1, n);
    std::printf("| %s | %s | %s | %s | %d/%d | %d/%d | %.1f ms | %.1f ms | %.2f | %.2f | %.0f MB | %.1f KB | %.2f | %.1f MB "
                "| %.0f ms |",
                Grouped(n).c_str(), senders[i].name, senders[i].events, p.runs == 0 ? "-" : Grouped(p.held / p.runs).c_str(),
                p.delivered, expected, p.runs, rounds, p50, p99, p50 / Quantile(bare.latencies, 0.5),
                p99 / Quantile(bare.latencies, 0.99), static_cast<double>(p.rssKb) / 1024.0, perSubscriberKb,
                perSubscriberKb / std::max(0.1, emptyPerSubscriberKb), static_cast<double>(p.leftRssKb) / 1024.0,
                p.runs == 0 ? 0.0 : p.cpu * 1000.0 / p.runs);
    if (senders[i].answersState) {
      std::printf(" %.2f ms | %.2f ms |\n", Quantile(p.polls, 0.5), Quantile(p.polls, 0.99));
    } else {
      std::printf(" - | - |\n");
    }
    complete = complete && p.runs == rounds && p.held == n * p.runs && p.delivered == expected;
  }
  std::fflush(stdout);
  return complete;
}

}  // namespace

// Usage: fanout_bench SERVER BARE_SENDER [-r ROUNDS] [N...] (default 3 rounds of 100 1000 10000);
// prints one Markdown table row per N and sender.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s path/to/fanout_server path/to/fanout_bare_sender [-r rounds] [subscribers...]\n",
                 argv[0]);
    return 2;
  }
  std::signal(SIGPIPE, SIG_IGN);
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);
  int rounds = 3;
  std::vector<int> counts;
  for (int i = 3; i < argc; ++i) {
    if (std::string(argv[i]) == "-r" && i + 1 < argc) {
      rounds = std::max(1, std::atoi(argv[++i]));
    } else {
      counts.push_back(std::atoi(argv[i]));
    }
  }
  if (counts.empty()) counts = {100, 1000, 10000};
  const std::vector<Sender> senders{
      {"velmarch", "none", argv[1], {}, true, 4, 0},
      {"velmarch", "40 recorded", argv[1], {"40"}, true, 5, 0},
      {"velmarch", "40 + 1 per publication", argv[1], {"40", "record"}, true, 6, 0},
      {"velmarch", "2,000 recorded", argv[1], {"2000"}, true, 7, 0},
      {"bare sender", "none", argv[2], {}, false, 4, 4},
      {"bare sender", "40 recorded", argv[2], {"40"}, false, 5, 4},
      {"bare sender", "40 + 1 per publication", argv[2], {"40", "record"}, false, 6, 4},
      {"bare sender", "2,000 recorded", argv[2], {"2000"}, false, 7, 4},
  };
  std::printf("| subscribers | sender | events | held | publications delivered | runs | p50 to the last | p99 to the last "
              "| p50 ÷ bare | p99 ÷ bare | sender RSS | RSS per subscriber | ÷ no events | anonymous RSS after all left, over the start "
              "| sender CPU for %d publications | /state poll p50 | /state poll p99 |\n",
              kPublications);
  std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
  bool ok = true;
  for (const int n : counts) {
    std::vector<Pooled> pooled(senders.size());
    // Each round starts with the next sender, so that none always follows the same one.
    for (int round = 0; round < rounds; ++round) {
      for (std::size_t turn = 0; turn < senders.size(); ++turn) {
        const std::size_t i = (static_cast<std::size_t>(round) + turn) % senders.size();
        ok = Run(senders[i], n, pooled[i]) && ok;
      }
    }
    ok = PrintRows(n, rounds, senders, pooled) && ok;
  }
  return ok ? 0 : 1;
}
