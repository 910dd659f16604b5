// Keeps a listener from spinning when the process has run out of file descriptors.
#pragma once

struct evconnlistener;

namespace velmarch {

// Makes the listener pause after an accept that fails for lack of descriptors or memory, instead of
// retrying at once in a busy loop; other accept errors are handled likewise.
void InstallAcceptBackoff(evconnlistener* listener);

// Sets the pause of the listeners whose loop runs on this thread (the library's error callback
// carries no data of ours); the server thread binds its limit before its loop.
void SetAcceptPauseOnThisThread(int pauseMilliseconds);

}  // namespace velmarch
