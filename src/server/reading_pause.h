// Keeps a client's half-close from cutting off the replies to the requests it sent before it.
#pragma once

struct evhttp_request;

namespace velmarch {

// Stops reading the request's connection until its reply, just queued, has been written. libevent
// 2.1 reads on while it writes a reply only to notice a close, and takes the end of the client's
// sending (a half-close, as `nc` and shutdown(SHUT_WR) make) for a failure: it frees the connection
// at once, with the unwritten reply and every request pipelined behind it. Once the reply is out the
// library turns to the next request and reads again, handling the bytes it holds before it reads
// anything new, so the end is seen only after every request that came before it has its reply.
void PauseReadingUntilReplySent(evhttp_request* request);

}  // namespace velmarch
