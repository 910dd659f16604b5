// The velmarch program run as a process: it serves the state on the port it is given, ends cleanly
// on SIGTERM or SIGINT with status 0 and its port released, refuses bad options with status 2, and
// raises its open-file limit.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

#include "program_under_test.h"
#include "loopback_http.h"
#include "program_process.h"

namespace velmarch::test {
namespace {

class EndingSignal : public ::testing::TestWithParam<int> {};

TEST_P(EndingSignal, ServesTheStateThenEndsWithStatusZeroAndFreesThePort) {
  const std::uint16_t port = FreeLoopbackPort();
  ASSERT_NE(port, 0);
  const pid_t child = Launch(g_program, {"--port", std::to_string(port)});
  ASSERT_GT(child, 0);

  const std::optional<std::string> state = PollBody(child, port, "/state");
  kill(child, GetParam());
  const std::optional<int> status = WaitForExit(child);
  if (!status) KillNow(child);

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
  const pid_t child = Launch(g_program, {"--port", std::to_string(port)}, "/dev/null", 128);
  ASSERT_GT(child, 0);
  const bool serving = PollBody(child, port, "/state").has_value();
  rlimit seen{};
  const bool read = prlimit(child, RLIMIT_NOFILE, nullptr, &seen) == 0;
  kill(child, SIGTERM);
  if (!WaitForExit(child)) KillNow(child);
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
  const pid_t child = Launch(g_program, GetParam().options);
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
