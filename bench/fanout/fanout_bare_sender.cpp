// The yardstick of the fan-out benchmark: one epoll loop that accepts every connection, starts it
// with the head and first message our server's stream would send, and on each line of its standard
// input writes the next publication to every connection, the very bytes our server sends (the same
// match, formatted and framed the same way), in one send each. Nothing else: no HTTP parsing, no
// timers, no slices, no bounds.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>

#include "event_feed.h"
#include "fanout_match.h"
#include "local_time.h"
#include "match_feed.h"
#include "match_state_source.h"
#include "server_sent_event.h"

namespace {

using velmarch::MatchEvents;
using velmarch::MatchSnapshot;

// The head of our server's stream, its Date of the same length.
constexpr char kHead[] =
    "HTTP/1.1 200 OK\r\nServer: Brantovel\r\nContent-Type: text/event-stream\r\nAccess-Control-Allow-Origin: *\r\n"
    "Cache-Control: no-store\r\nConnection: close\r\nTransfer-Encoding: chunked\r\n"
    "Date: Sat, 16 May 2026 15:00:00 GMT\r\n\r\n";

// Messages as one HTTP/1.1 chunk.
std::string Chunk(const std::string& messages) {
  char size[20];
  std::snprintf(size, sizeof size, "%zx\r\n", messages.size());
  return size + messages + "\r\n";
}

// The events a null pointer stands for: none.
const MatchEvents& EventsOrNone(const std::shared_ptr<const MatchEvents>& events) {
  static const MatchEvents none;
  return events ? *events : none;
}

// The stream message that carries one change of an event, as our server names it.
std::string_view ChangeMessageName(velmarch::EventChangeKind kind) {
  switch (kind) {
    case velmarch::EventChangeKind::kRecorded: return "matchEvent";
    case velmarch::EventChangeKind::kEdited: return "matchEventEdited";
    case velmarch::EventChangeKind::kDeleted: return "matchEventDeleted";
  }
  return "matchEvent";
}

class BareSender {
 public:
  BareSender(velmarch::bench::FanoutSettings settings, int listener)
      : m_match(settings, velmarch::ReadLocalNow()), m_listener(listener), m_epoll(epoll_create1(0)) {
    Watch(m_listener, EPOLLIN);
    Watch(0, EPOLLIN);
  }

  // Runs until standard input ends.
  void Run() {
    epoll_event events[512];
    for (;;) {
      const int count = epoll_wait(m_epoll, events, 512, -1);
      for (int i = 0; i < count; ++i) {
        const int fd = events[i].data.fd;
        if (fd == m_listener) {
          Accept();
        } else if (fd == 0) {
          if (!ReadInput()) return;
        } else {
          OnConnection(fd, events[i].events);
        }
      }
    }
  }

 private:
  // The match as our server reads it for a message.
  MatchSnapshot Snapshot() const {
    return {m_match.State(), velmarch::ReadLocalNow(), 0, m_match.Revision()};
  }

  // Adds a descriptor to the loop.
  void Watch(int fd, unsigned events) {
    epoll_event e{};
    e.events = events;
    e.data.fd = fd;
    epoll_ctl(m_epoll, EPOLL_CTL_ADD, fd, &e);
  }

  // Takes every waiting connection and starts its stream as our server would.
  void Accept() {
    for (int fd; (fd = accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK)) >= 0;) {
      Watch(fd, EPOLLIN);
      std::string& pending = m_connections[fd];
      const MatchSnapshot snapshot = Snapshot();
      const std::string id = std::to_string(snapshot.revision);
      std::string first = velmarch::ServerSentEvent("match", velmarch::MatchStreamJson(snapshot), id);
      if (snapshot.state.events) {
        first += velmarch::ServerSentEvent("matchEvents", velmarch::EventsJson(*snapshot.state.events), id);
      }
      Write(fd, pending, kHead + Chunk(first));
    }
  }

  // Publishes once per line; false at the end of the input.
  bool ReadInput() {
    char buffer[256];
    const ssize_t got = read(0, buffer, sizeof buffer);
    if (got <= 0) return false;
    for (ssize_t i = 0; i < got; ++i) {
      if (buffer[i] == '\n') Publish();
    }
    return true;
  }

  // The next publication's bytes, made once and written to every connection.
  void Publish() {
    const auto before = m_match.State().events;
    m_match.Next();
    const MatchSnapshot snapshot = Snapshot();
    const std::string id = std::to_string(snapshot.revision);
    std::string messages = velmarch::ServerSentEvent("match", velmarch::MatchStreamJson(snapshot), id);
    if (snapshot.state.events != before) {
      for (const auto& change : velmarch::EventChanges(EventsOrNone(before), EventsOrNone(snapshot.state.events))) {
        messages += velmarch::ServerSentEvent(ChangeMessageName(change.kind), velmarch::EventJson(change.event), id);
      }
    }
    const std::string bytes = Chunk(messages);
    for (auto& [fd, pending] : m_connections) Write(fd, pending, bytes);
  }

  // Sends at once what the kernel takes; the rest waits for the socket to take more.
  void Write(int fd, std::string& pending, const std::string& bytes) {
    if (!pending.empty()) {
      pending += bytes;
      return;
    }
    const ssize_t sent = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    const std::size_t taken = sent > 0 ? static_cast<std::size_t>(sent) : 0;
    if (taken == bytes.size()) return;
    pending.assign(bytes, taken);
    epoll_event e{};
    e.events = EPOLLIN | EPOLLOUT;
    e.data.fd = fd;
    epoll_ctl(m_epoll, EPOLL_CTL_MOD, fd, &e);
  }

  // Drops what a subscriber sends, closes it when it leaves, and goes on with what waits for it.
  void OnConnection(int fd, unsigned events) {
    if ((events & EPOLLIN) != 0) {
      char discard[4096];
      ssize_t got;
      while ((got = recv(fd, discard, sizeof discard, 0)) > 0) {
      }
      if (got == 0) {
        m_connections.erase(fd);
        close(fd);
        return;
      }
    }
    if ((events & EPOLLOUT) == 0) return;
    std::string& pending = m_connections[fd];
    const ssize_t sent = send(fd, pending.data(), pending.size(), MSG_NOSIGNAL);
    if (sent > 0) pending.erase(0, static_cast<std::size_t>(sent));
    if (!pending.empty()) return;
    epoll_event e{};
    e.events = EPOLLIN;
    e.data.fd = fd;
    epoll_ctl(m_epoll, EPOLL_CTL_MOD, fd, &e);
  }

  velmarch::bench::FanoutMatch m_match;
  int m_listener;
  int m_epoll;
  std::unordered_map<int, std::string> m_connections;
};

// A listening socket on a loopback port the system picks, or -1.
int Listen() {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 128) != 0) return -1;
  return fd;
}

}  // namespace

// Usage: fanout_bare_sender [EVENTS [record]], as fanout_server; prints the port it listens on,
// publishes once per line of input and stops at the end of its input.
int main(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);
  const int listener = Listen();
  if (listener < 0) return 1;
  sockaddr_in address{};
  socklen_t length = sizeof address;
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  std::printf("%u\n", ntohs(address.sin_port));
  std::fflush(stdout);
  BareSender sender(velmarch::bench::SettingsFrom(argc, argv), listener);
  sender.Run();
  return 0;
}
