// The embedded HTTP server that answers GET /state with the match state report, and serves the
// richer match feeds for broadcast graphics when they are set.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "control_target.h"
#include "feed_routes.h"
#include "http_replies.h"
#include "listen_failure.h"
#include "match_state_source.h"
#include "remote_control_callback.h"
#include "route_table.h"
#include "server_holdings.h"
#include "server_limits.h"

struct bufferevent;
struct event_base;
struct evhttp;
struct evhttp_request;

namespace velmarch {

class ControlEndpoint;
class DescriptorRecords;
class EventStreamHub;
class RequestDeadlines;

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
  // Why the last Start failed to listen: kNone after a start that listened, kOther when it failed
  // after (or before) listening for another reason.
  ListenFailure StartFailure() const;
  // The port actually bound (the one the system picked for port 0); 0 while not listening.
  std::uint16_t BoundPort() const;
  // Replaces every limit; a running server keeps those it was started with until the next Start.
  void SetLimits(const ZqWebServerLimits& limits);
  // Serves GET /match.json (matchJson), /match.vmix.json (vmixJson), /overlay (the page), /events
  // (a match event on connect, after each NotifyStateChanged and at the keep-alive interval, each of
  // the match's events once beside it), and with more's formatters /report and /report.csv.
  // Without a feed, or with a null source, those paths answer 404. Like SetLimits, this is a
  // setting for the next Start: a running server goes on serving the feed it was started with, so
  // the call is safe at any time from the thread that calls Start.
  void SetFeed(IMatchStateSource* source, SnapshotFormatter matchJson, SnapshotFormatter vmixJson,
               std::string_view overlayPage, StreamAndReportFormatters more = {});
  // Serves the control API (POST /control/<command>, each carrying the key) and its page (GET /control)
  // when settings has a target and a key and the feed has a match document; without them POST stays
  // 404. A setting for the next Start, like SetFeed.
  void SetControl(ControlSettings settings);
  // Where the report of refused control keys goes (a line at most once a minute, with the client's
  // address and never the key); standard error when empty. A setting for the next Start.
  void SetRefusedKeyReport(std::function<void(const std::string& line)> report);
  // Pushes the current match to every /events subscriber; callable from any thread at any time.
  void NotifyStateChanged();
  // What the running server keeps for its connections, read on the server thread; all zero while
  // stopped. Call from the thread that calls Start, as Stop.
  ServerHoldings Holdings();

 private:
  struct EventBaseDeleter {
    void operator()(event_base* base) const;
  };
  struct HttpDeleter {
    void operator()(evhttp* http) const;
  };

  static void HandleRequest(evhttp_request* request, void* argument);
  static bufferevent* NewConnectionSocket(event_base* base, void* server);
  void SendState(evhttp_request* request, const ReplyHead& head);
  void OpenEventStream(evhttp_request* request, const ReplyHead& head);
  void BuildRoutes();
  void RunEventLoop();
  bool ListenOn(std::uint16_t port);
  bool StartEventStreams();
  bool StartControl();
  void StopEventStreams();

  // "UI thread" is the thread that calls Start and Stop. Members the server thread reads are
  // written only while it does not run: Start writes them before the launch, Stop after the join.

  // UI thread: set by Start; the server thread reads it.
  IZqRemoteControlCallback* m_callback = nullptr;
  // UI thread: launched by Start, joined by Stop.
  std::thread m_thread;
  // Server thread: held by SendState for its whole run.
  std::recursive_mutex m_mutex;
  // Constant after construction; read by both threads.
  std::string m_serverName = "Brantovel";
  // UI thread creates and frees them; between Start and Stop the server thread alone uses them,
  // apart from the exit request of Stop. Declared before m_http so that the HTTP object goes first.
  std::unique_ptr<event_base, EventBaseDeleter> m_base;
  std::unique_ptr<evhttp, HttpDeleter> m_http;
  // Constant after construction; read by the server thread.
  bool m_allowAnyOrigin = true;
  // UI thread only.
  std::uint16_t m_boundPort = 0;
  // UI thread only: why the last Start failed.
  ListenFailure m_startFailure = ListenFailure::kNone;
  // UI thread only: the settings for the next Start.
  ZqWebServerLimits m_limits;
  // UI thread only: whether this server holds a start of the system's socket library, to end at Stop.
  bool m_socketLibraryStarted = false;
  FeedSettings m_feed;
  ControlSettings m_control;
  std::function<void(const std::string& line)> m_refusedKeyReport;
  // Made by Start, then read by the server thread only.
  RouteTable m_routes;
  // Taken by Start from m_limits, then read by the server thread only.
  int m_acceptPauseMilliseconds = 0;
  // Made by Start, used by the server thread, freed by Stop after the HTTP object.
  std::unique_ptr<RequestDeadlines> m_deadlines;
  std::unique_ptr<DescriptorRecords> m_descriptorRecords;
  // Guards the m_events pointer against NotifyStateChanged from any thread while Start and Stop
  // change it; the hub itself is used on the server thread only, apart from its Wake.
  std::mutex m_eventsMutex;
  std::unique_ptr<EventStreamHub> m_events;
  // Made by Start when control is set, used by the server thread, freed by Stop before the HTTP object.
  std::unique_ptr<ControlEndpoint> m_controlEndpoint;
};

}  // namespace velmarch
