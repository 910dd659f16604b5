// The velmarch program run as a process: it serves the state on the port it is given, ends cleanly
// on SIGTERM or SIGINT with status 0 and its port released, refuses bad options with status 2, and
// raises its open-file limit.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <ostream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "loopback_http.h"

namespace velmarch::test {
namespace {

const char* g_program = nullptr;

constexpr auto kPollInterval = std::chrono::milliseconds(50);
// Generous bounds: a sanitizer build starts and stops several times slower.
constexpr int kStartPolls = 600;
constexpr int kExitPolls = 600;

// Starts the program with the given options, its output silenced, and the soft open-file limit given
// (0: the test's own); the child's id.
pid_t Launch(const std::vector<std::string>& options, rlim_t softFileLimit = 0) {
  const pid_t child = fork();
  if (child != 0) return child;
  if (softFileLimit != 0) {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = softFileLimit;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
  const int devNull = ::open("/dev/null", O_WRONLY);
  dup2(devNull, STDOUT_FILENO);
  dup2(devNull, STDERR_FILENO);
  std::vector<char*> argv{const_cast<char*>(g_program)};
  for (const std::string& option : options) argv.push_back(const_cast<char*>(option.c_str()));
  argv.push_back(nullptr);
  execv(g_program, argv.data());
  _exit(127);
}

// Waits a bounded time for the child to end; its wait status, or nothing if it is still running.
std::optional<int> WaitForExit(pid_t child) {
  for (int poll = 0; poll < kExitPolls; ++poll) {
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) return status;
    std::this_thread::sleep_for(kPollInterval);
  }
  return std::nullopt;
}

// Polls GET /state until the report arrives or the bound runs out.
std::optional<std::string> PollState(pid_t child, std::uint16_t port) {
  for (int poll = 0; poll < kStartPolls; ++poll) {
    if (auto body = GetBody(port, "/state")) return body;
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) return std::nullopt;
    std::this_thread::sleep_for(kPollInterval);
  }
  return std::nullopt;
}

class EndingSignal : public ::testing::TestWithParam<int> {};

TEST_P(EndingSignal, ServesTheStateThenEndsWithStatusZeroAndFreesThePort) {
  const std::uint16_t port = FreeLoopbackPort();
  ASSERT_NE(port, 0);
  const pid_t child = Launch({"--port", std::to_string(port)});
  ASSERT_GT(child, 0);

  const std::optional<std::string> state = PollState(child, port);
  kill(child, GetParam());
  const std::optional<int> status = WaitForExit(child);
  if (!status) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
  }

  EXPECT_EQ(state, "0 0 0 0 0");
  ASSERT_TRUE(status) << "still running after the signal";
  ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  EXPECT_TRUE(PortIsFree(port));
}

INSTANTIATE_TEST_SUITE_P(SigtermAndSigint, EndingSignal, ::testing::Values(SIGTERM, SIGINT));

// With the usual soft limit of 1024 descriptors, 1024 slow clients used to shut everyone out.
TEST(Startup, RaisesTheSoftOpenFileLimitToTheHardLimit) {
  rlimit own{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &own), 0);
  if (own.rlim_max == RLIM_INFINITY || own.rlim_max <= 128) GTEST_SKIP() << "no finite hard limit to raise to";
  const std::uint16_t port = FreeLoopbackPort();
  ASSERT_NE(port, 0);
  const pid_t child = Launch({"--port", std::to_string(port)}, 128);
  ASSERT_GT(child, 0);
  const bool serving = PollState(child, port).has_value();
  rlimit seen{};
  const bool read = prlimit(child, RLIMIT_NOFILE, nullptr, &seen) == 0;
  kill(child, SIGTERM);
  if (!WaitForExit(child)) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
  }
  ASSERT_TRUE(serving);
  ASSERT_TRUE(read);
  EXPECT_EQ(seen.rlim_cur, own.rlim_max);
}

struct CommandLineCase {
  const char* what;
  std::vector<std::string> options;
  int exitStatus;
};

// Names each row by what it shows in test output.
void PrintTo(const CommandLineCase& c, std::ostream* out) { *out << c.what; }

class CommandLine : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLine, EndsWithTheExpectedStatus) {
  const pid_t child = Launch(GetParam().options);
  ASSERT_GT(child, 0);
  const std::optional<int> status = WaitForExit(child);
  ASSERT_TRUE(status);
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), GetParam().exitStatus);
}

INSTANTIATE_TEST_SUITE_P(
    Options, CommandLine,
    ::testing::Values(CommandLineCase{"port out of range", {"--port", "50000"}, 2},
                      CommandLineCase{"port not a number", {"--port", "81x2"}, 2},
                      CommandLineCase{"unknown option", {"--colour"}, 2},
                      CommandLineCase{"stray argument", {"match"}, 2},
                      CommandLineCase{"version", {"--version"}, 0},
                      CommandLineCase{"help", {"--help"}, 0},
                      // Qt's own options are left to Qt; ours are still checked after it has read them.
                      CommandLineCase{"toolkit option with ours", {"-platform", "offscreen", "--version"}, 0},
                      CommandLineCase{"toolkit option, bad port", {"-platform", "offscreen", "--port", "50000"}, 2}));

}  // namespace
}  // namespace velmarch::test

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s PATH_TO_VELMARCH\n", argv[0]);
    return 2;
  }
  velmarch::test::g_program = argv[1];
  return RUN_ALL_TESTS();
}
