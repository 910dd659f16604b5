// Makes the event base every server runs on, configured for many short requests.
#pragma once

struct event_base;

namespace velmarch {

// A new event base that batches its epoll changes, or null when the library cannot make one.
event_base* NewServerEventBase();

}  // namespace velmarch
