/*
 * Switches off just the read side of the connection's bufferevent; a request without a connection
 * is left as it is.
 */
#include "reading_pause.h"

#include <event2/bufferevent.h>
#include <event2/event.h>
#include <event2/http.h>

namespace velmarch {

void PauseReadingUntilReplySent(evhttp_request* request) {
  evhttp_connection* connection = evhttp_request_get_connection(request);
  if (connection != nullptr) bufferevent_disable(evhttp_connection_get_bufferevent(connection), EV_READ);
}

}  // namespace velmarch
