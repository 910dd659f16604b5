// The built velmarch program as a child process: start it, poll it over HTTP, wait for its end.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/types.h>
#include <vector>

#include "raw_http_client.h"

namespace velmarch::test {

// Starts program with the given options, standard output silenced, standard error into errorFile
// and the soft open-file limit given (0: the test's own); the child's id.
pid_t Launch(const std::string& program, const std::vector<std::string>& options,
             const std::string& errorFile = "/dev/null", rlim_t softFileLimit = 0);

// Waits a bounded time for the child to end; its wait status, or nothing if it is still running.
std::optional<int> WaitForExit(pid_t child);

// Polls GET path until a 200 reply arrives, the child ends or the bound runs out; the body.
std::optional<std::string> PollBody(pid_t child, std::uint16_t port, const std::string& path);

// The lines of the program's own in what it wrote to errorFile, without what the toolkit says there.
std::string OwnLines(const std::string& errorFile);

// Whether done comes to hold within half a minute, asked every 50 ms.
bool Eventually(const std::function<bool()>& done);

// POST /control/NAME with a JSON body and the control key; the reply, or nothing without one.
std::optional<HttpResponse> PostControl(std::uint16_t port, const std::string& key, const std::string& name,
                                        const std::string& body);

// Ends the child at once with SIGKILL and reaps it.
void KillNow(pid_t child);

}  // namespace velmarch::test
