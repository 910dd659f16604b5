/*
 * Starts the program under test as a child process, talks to it over loopback HTTP and collects
 * its end and its error output. A test calls Launch first, polls with PollBody until the program
 * serves, and finishes with WaitForExit or KillNow. The child's exit status can be collected only
 * once, by whichever of these functions sees the end first.
 */
#include "program_process.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "loopback_http.h"

namespace velmarch::test {
namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(50);
// Generous bounds: a sanitizer build starts and stops several times slower.
constexpr int kStartPolls = 600;
constexpr int kExitPolls = 600;

}  // namespace

pid_t Launch(const std::string& program, const std::vector<std::string>& options, const std::string& errorFile,
             rlim_t softFileLimit) {
  const pid_t child = fork();
  // The parent returns here, with -1 if the fork failed; everything below runs in the child only,
  // so the limit and the redirections do not touch the test itself.
  if (child != 0) return child;
  if (softFileLimit != 0) {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = softFileLimit;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
  const int devNull = ::open("/dev/null", O_WRONLY);
  const int errors = ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(devNull, STDOUT_FILENO);
  dup2(errors, STDERR_FILENO);
  // execv wants pointers to non-const char but does not change the texts, and the strings live
  // until the program image is replaced.
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& option : options) argv.push_back(const_cast<char*>(option.c_str()));
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  // Reached only if execv failed. _exit skips the exit handlers and buffered output inherited from
  // the test process.
  _exit(127);
}

std::optional<HttpResponse> PostControl(std::uint16_t port, const std::string& key, const std::string& name,
                                        const std::string& body) {
  return Exchange(port, "POST /control/" + name + " HTTP/1.1\r\nHost: pitch\r\nContent-Type: application/json\r\n"
                        "Authorization: Bearer " + key + "\r\nContent-Length: " + std::to_string(body.size()) +
                            "\r\n\r\n" + body);
}

std::optional<int> WaitForExit(pid_t child) {
  for (int poll = 0; poll < kExitPolls; ++poll) {
    int status = 0;
    // This reaps the child, so a second call for the same child finds nothing and waits out the
    // full 600 polls of 50 ms, 30 seconds.
    if (waitpid(child, &status, WNOHANG) == child) return status;
    std::this_thread::sleep_for(kPollInterval);
  }
  return std::nullopt;
}

std::optional<std::string> PollBody(pid_t child, std::uint16_t port, const std::string& path) {
  for (int poll = 0; poll < kStartPolls; ++poll) {
    if (auto body = GetBody(port, path)) return body;
    int status = 0;
    // The status is dropped here: after an early end, WaitForExit can no longer obtain it.
    if (waitpid(child, &status, WNOHANG) == child) return std::nullopt;
    std::this_thread::sleep_for(kPollInterval);
  }
  return std::nullopt;
}

void KillNow(pid_t child) {
  kill(child, SIGKILL);
  // SIGKILL cannot be caught or ignored, so this wait needs no bound.
  waitpid(child, nullptr, 0);
}

std::string OwnLines(const std::string& errorFile) {
  std::ifstream text(errorFile);
  std::string own;
  for (std::string line; std::getline(text, line);) {
    // Searching backwards from position 0 can match only at the start of the line.
    if (line.rfind("velmarch: ", 0) == 0) own += line + '\n';
  }
  return own;
}

bool Eventually(const std::function<bool()>& done) {
  for (int poll = 0; poll < 600; ++poll) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

}  // namespace velmarch::test
