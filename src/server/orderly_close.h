// Closes a connection whose loop no longer runs without losing what it still has to send.
#pragma once

struct evhttp_connection;

namespace velmarch {

// Writes what the connection's output still holds, as far as the socket takes it without waiting
// (a reader too slow to take it loses the rest), reads away what the peer sent so that the close is
// an orderly one rather than a reset, and frees the connection with its unfinished reply.
void CloseAfterSending(evhttp_connection* connection);

}  // namespace velmarch
