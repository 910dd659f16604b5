// The embedded HTTP server that answers GET /state with the match state report, and serves the
// richer match feeds for broadcast graphics when they are set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "match_state_source.h"
#include "remote_control_callback.h"

struct event_base;
struct evhttp;
struct evhttp_request;

namespace velmarch {

class EventStreamHub;

// Bounds on what one client may make the server hold; far above anything a scoreboard sends.
struct ZqWebServerLimits {
  // Request line plus headers; a longer head is answered with an error and the connection closed.
  std::int64_t maxHeaderBytes = 16 * 1024;
  // No path takes a body; a larger one is answered 413 before it is read into memory.
  std::int64_t maxBodyBytes = 4 * 1024;
  // An idle keep-alive connection, or one that stops sending or reading mid-request, is closed.
  int idleTimeoutSeconds = 60;
  // /events subscribers served at once; the next one gets 503.
  std::size_t maxEventStreams = 64;
  // Output an /events subscriber may leave unread before it is dropped.
  std::size_t maxStreamBacklogBytes = 256 * 1024;
  // Interval of the comment that keeps idle /events streams open through proxies.
  int streamKeepAliveSeconds = 15;
};

// Turns one match snapshot into a feed document.
using SnapshotFormatter = std::function<std::string(const MatchSnapshot&)>;

class ZqWebServer {
 public:
  ZqWebServer();
  virtual ~ZqWebServer();
  ZqWebServer(const ZqWebServer&) = delete;
  ZqWebServer& operator=(const ZqWebServer&) = delete;

  // Listens on 0.0.0.0:port and launches the server thread; false on any failure, after which the
  // caller calls Stop to free what was made. Call only on a stopped server.
  bool Start(IZqRemoteControlCallback* callback, std::uint16_t port);
  // Ends and joins the server thread, then closes every socket; does nothing when stopped.
  void Stop();
  // The port actually bound (the one the system picked for port 0); 0 while not listening.
  std::uint16_t BoundPort() const;
  // Replaces the input bounds used from the next Start on.
  void SetLimits(const ZqWebServerLimits& limits);
  // Serves, from the next Start on, GET /match.json (matchJson), /match.vmix.json (vmixJson),
  // /overlay (the page) and /events (a match event on connect and after each NotifyStateChanged).
  // Without a feed, or with a null source, those paths answer 404.
  void SetFeed(IMatchStateSource* source, SnapshotFormatter matchJson, SnapshotFormatter vmixJson,
               std::string_view overlayPage);
  // Pushes the current match to every /events subscriber; callable from any thread at any time.
  void NotifyStateChanged();

 private:
  struct EventBaseDeleter {
    void operator()(event_base* base) const;
  };
  struct HttpDeleter {
    void operator()(evhttp* http) const;
  };

  static void HandleRequest(evhttp_request* request, void* argument);
  void SendState(evhttp_request* request);
  bool ServeFeed(evhttp_request* request, std::string_view path);
  void RunEventLoop();
  void ApplyLimits();
  bool StartEventStreams();
  void StopEventStreams();

  IZqRemoteControlCallback* m_callback = nullptr;
  std::thread m_thread;
  std::recursive_mutex m_mutex;
  std::string m_serverName = "Brantovel";
  // Declared before m_http so that the HTTP object is always freed first.
  std::unique_ptr<event_base, EventBaseDeleter> m_base;
  std::unique_ptr<evhttp, HttpDeleter> m_http;
  bool m_allowAnyOrigin = true;
  std::uint16_t m_boundPort = 0;
  ZqWebServerLimits m_limits;
  // Whether this server holds a start of the system's socket library, to end at Stop.
  bool m_socketLibraryStarted = false;

  IMatchStateSource* m_feedSource = nullptr;
  SnapshotFormatter m_matchJson;
  SnapshotFormatter m_vmixJson;
  std::string m_overlayPage;
  // Guards m_events against NotifyStateChanged from other threads while Start and Stop change it.
  std::mutex m_eventsMutex;
  std::unique_ptr<EventStreamHub> m_events;
};

}  // namespace velmarch
