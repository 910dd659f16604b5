#include "event_base_factory.h"

#include <event2/event.h>

namespace velmarch {

event_base* NewServerEventBase() {
  event_config* config = event_config_new();
  if (config == nullptr) return nullptr;
  // Every request re-arms its connection's read and write events; the changelist folds the adds
  // and deletes made within one loop turn into a single epoll_ctl per descriptor, which under load
  // was the server's largest single cost. The library warns that it misbehaves with descriptors
  // cloned by dup(): nothing here clones one, neither our server (the listener's and the
  // connections' sockets come straight from socket() and accept()) nor libevent's core and HTTP
  // layer, which call fcntl only to get and set flags. Backends other than epoll ignore the flag.
  event_config_set_flag(config, EVENT_BASE_FLAG_EPOLL_USE_CHANGELIST);
  event_base* base = event_base_new_with_config(config);
  event_config_free(config);
  return base;
}

}  // namespace velmarch
