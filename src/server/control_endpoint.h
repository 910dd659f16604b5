// The control API of one running server: every POST /control/<command> is authenticated and read on
// the server thread, handed to the operator's side, and answered once it has been applied there;
// POST /control/check and GET /control/squads answer at once. Refused keys are counted and reported.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

#include <event2/util.h>

#include "control_request.h"
#include "control_target.h"
#include "refused_key_log.h"
#include "server_limits.h"

struct event;
struct event_base;
struct evhttp_request;

namespace velmarch {

class ControlEndpoint {
 public:
  // currentMatch gives the reply to an applied command or a key check and runs on the server thread,
  // as do the reads of source for the squads; a command not applied within the limits' reply timeout
  // is answered 503, a body larger than their control body bound 413.
  ControlEndpoint(event_base* base, ControlSettings settings, std::string serverName,
                  std::function<MatchDocument()> currentMatch, IMatchStateSource* source,
                  const ZqWebServerLimits& limits, RefusedKeyLog::Reporter reportRefusedKeys);
  // Answers every command still waiting (503) and frees its events. Runs after the server thread has
  // ended and before the HTTP object goes, which frees the connections.
  ~ControlEndpoint();
  ControlEndpoint(const ControlEndpoint&) = delete;
  ControlEndpoint& operator=(const ControlEndpoint&) = delete;

  // False when the library could not make the endpoint's event.
  bool Ready() const;
  // Answers a request whose normalised path begins with "/control/"; on the server thread.
  void Handle(evhttp_request* request, const std::string& path);

 private:
  class Pending;
  struct Completions;
  struct EventDeleter {
    void operator()(event* e) const;
  };

  static void OnCompleted(evutil_socket_t unused, short events, void* endpoint);
  static void OnExpired(evutil_socket_t unused, short events, void* pending);
  static void OnReportDue(evutil_socket_t unused, short events, void* endpoint);
  void Decide(evhttp_request* request, const std::string& path);
  void Submit(evhttp_request* request, const ControlCommand& command);
  void Reply(Pending& pending, const ControlOutcome& outcome);
  void Send(evhttp_request* request, const ControlReply& reply);

  const ControlSettings m_settings;
  const std::string m_serverName;
  const ControlPolicy m_policy;
  const std::chrono::milliseconds m_replyTimeout;
  // Shared with the tickets, which outlive the endpoint when the UI thread still holds them.
  std::shared_ptr<Completions> m_completions;
  std::unique_ptr<event, EventDeleter> m_wake;
  // Server thread: the refused keys, and the timer that reports the last of them.
  RefusedKeyLog m_refusedKeys;
  std::unique_ptr<event, EventDeleter> m_reportDue;
  // Server thread: the commands sent to the operator's side and not yet answered.
  std::unordered_set<std::shared_ptr<Pending>> m_pending;
};

}  // namespace velmarch
