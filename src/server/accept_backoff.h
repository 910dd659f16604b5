// Keeps a listener from spinning when the process has run out of file descriptors.
#pragma once

struct evconnlistener;

namespace velmarch {

// Makes the listener pause for a moment after an accept that fails for lack of descriptors or
// memory, instead of retrying at once in a busy loop; other accept errors are ignored likewise.
void InstallAcceptBackoff(evconnlistener* listener);

}  // namespace velmarch
