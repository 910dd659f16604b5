// Finds the server's end of a test client's connection, for tests that inspect what the server set on it.
#pragma once

#include "raw_http_client.h"

namespace velmarch::test {

// The descriptor this process holds for the server's end of client's connection, or -1 when there
// is none. The servers under test run in the test's own process, so their sockets are its own.
int ServerEndOf(const RawHttpClient& client);

}  // namespace velmarch::test
