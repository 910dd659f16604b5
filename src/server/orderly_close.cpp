#include "orderly_close.h"

#include <event2/buffer.h>
#include <event2/bufferevent.h>
#include <event2/http.h>

#ifdef _WIN32
#include <winsock2.h>
#else
#include <sys/socket.h>
#endif

namespace velmarch {
namespace {

// Bounds the input read away, so that a peer that keeps sending cannot hold the close up.
constexpr int kMaxDrainReads = 16;

}  // namespace

void CloseAfterSending(evhttp_connection* connection) {
  bufferevent* socket = evhttp_connection_get_bufferevent(connection);
  const evutil_socket_t fd = bufferevent_getfd(socket);
  evbuffer* output = bufferevent_get_output(socket);
  // The socket's output is locked against reads by anything but its own writes, which need the loop;
  // the connection is freed right after, so nothing else will read it.
  evbuffer_unfreeze(output, 1);
  // The socket does not block: a write that the kernel cannot take at once returns -1.
  while (evbuffer_get_length(output) > 0 && evbuffer_write(output, fd) > 0) {
  }
  // Closing a socket with unread input sends a reset, which may discard what the peer has not read.
  char sink[4096];
  for (int i = 0; i < kMaxDrainReads && recv(fd, sink, sizeof sink, 0) > 0; ++i) {
  }
  evhttp_connection_free(connection);
}

}  // namespace velmarch
