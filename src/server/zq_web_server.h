// The embedded HTTP server that answers GET /state with the match state report.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "remote_control_callback.h"

struct event_base;
struct evhttp;
struct evhttp_request;

namespace velmarch {

// Bounds on what one client may make the server hold; far above anything a scoreboard sends.
struct ZqWebServerLimits {
  // Request line plus headers; a longer head is answered with an error and the connection closed.
  std::int64_t maxHeaderBytes = 16 * 1024;
  // No path takes a body; a larger one is answered 413 before it is read into memory.
  std::int64_t maxBodyBytes = 4 * 1024;
  // An idle keep-alive connection, or one that stops sending or reading mid-request, is closed.
  int idleTimeoutSeconds = 60;
};

class ZqWebServer {
 public:
  ZqWebServer() = default;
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

 private:
  struct EventBaseDeleter {
    void operator()(event_base* base) const;
  };
  struct HttpDeleter {
    void operator()(evhttp* http) const;
  };

  static void HandleRequest(evhttp_request* request, void* argument);
  void SendState(evhttp_request* request);
  void RunEventLoop();
  void ApplyLimits();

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
};

}  // namespace velmarch
