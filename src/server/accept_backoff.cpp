#include "accept_backoff.h"

#include <event2/event.h>
#include <event2/listener.h>

#include "event_timeval.h"

namespace velmarch {
namespace {

// Set by the server thread before its loop runs.
thread_local timeval t_pause{};

// Listens again once the pause is over.
void ResumeListening(evutil_socket_t /*unused*/, short /*events*/, void* listener) {
  evconnlistener_enable(static_cast<evconnlistener*>(listener));
}

// Called by the library for an accept error it cannot retry itself (EMFILE, ENFILE, ENOBUFS...).
// Without it the level-triggered listener would fire again at once for as long as the error lasts.
void PauseListening(evconnlistener* listener, void* /*http*/) {
  evconnlistener_disable(listener);
  // A one-shot timer owned by the base: freed with it if the server stops during the pause, and it
  // never fires after Stop because the loop has ended before the listener is freed.
  if (event_base_once(evconnlistener_get_base(listener), -1, EV_TIMEOUT, &ResumeListening, listener, &t_pause) != 0) {
    evconnlistener_enable(listener);
  }
}

}  // namespace

void InstallAcceptBackoff(evconnlistener* listener) { evconnlistener_set_error_cb(listener, &PauseListening); }

void SetAcceptPauseOnThisThread(int pauseMilliseconds) {
  t_pause = ToTimeval(std::chrono::milliseconds(pauseMilliseconds));
}

}  // namespace velmarch
