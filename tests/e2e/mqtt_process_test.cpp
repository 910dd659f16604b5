// The velmarch program with --mqtt, run as a process against a real Mosquitto: it publishes the
// match and "online", the broker's will says "offline" when the program is killed outright, an
// absent broker is reported without stopping the program, and a malformed URL ends it with status 2.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "loopback_http.h"
#include "mosquitto_broker.h"
#include "mqtt_subscriber.h"
#include "program_process.h"
#include "program_under_test.h"

namespace velmarch::test {
namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(50);
// Generous bounds: a sanitizer build starts and stops several times slower.
constexpr int kPolls = 600;
const std::string kPrefix = "e2e/pitch-1";

// The program as a child process, its standard error kept in a file; killed if still running at the end.
class Program {
 public:
  explicit Program(const std::vector<std::string>& options) {
    char pattern[] = "/tmp/velmarch-stderr-XXXXXX";
    ::close(::mkstemp(pattern));
    m_errorFile = pattern;
    m_child = Launch(g_program, options, m_errorFile);
  }
  ~Program() {
    if (m_child > 0 && !m_status) KillNow(m_child);
    ::unlink(m_errorFile.c_str());
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  pid_t Pid() const { return m_child; }
  void Signal(int signal) const { kill(m_child, signal); }
  // Waits, bounded, for the program to end; its wait status, or nothing while it still runs.
  std::optional<int> WaitForExit() {
    if (!m_status) m_status = test::WaitForExit(m_child);
    return m_status;
  }
  // Whether the program has ended on its own (without waiting).
  bool Ended() {
    int status = 0;
    if (!m_status && waitpid(m_child, &status, WNOHANG) == m_child) m_status = status;
    return m_status.has_value();
  }
  // Waits, bounded, until the program's standard error contains text; all of it by then.
  std::string WaitForError(const std::string& text) {
    std::string errors;
    for (int poll = 0; poll < kPolls; ++poll) {
      std::ifstream file(m_errorFile);
      std::ostringstream content;
      content << file.rdbuf();
      errors = content.str();
      if (errors.find(text) != std::string::npos || Ended()) break;
      std::this_thread::sleep_for(kPollInterval);
    }
    return errors;
  }

 private:
  pid_t m_child = -1;
  std::optional<int> m_status;
  std::string m_errorFile;
};

class ProgramWithBroker : public ::testing::Test {
 protected:
  void SetUp() override {
    if (FindMosquitto().empty()) GTEST_SKIP() << "no mosquitto broker installed (Debian package mosquitto)";
    m_broker = std::make_unique<MosquittoBroker>();
    ASSERT_NE(m_broker->Port(), 0) << "the broker did not start";
    m_httpPort = FreeLoopbackPort();
    ASSERT_NE(m_httpPort, 0);
  }
  std::vector<std::string> Options() const {
    return {"--port", std::to_string(m_httpPort), "--mqtt",
            "mqtt://127.0.0.1:" + std::to_string(m_broker->Port()) + "/" + kPrefix};
  }

  std::unique_ptr<MosquittoBroker> m_broker;
  std::uint16_t m_httpPort = 0;
};

TEST_F(ProgramWithBroker, KilledOutrightLeavesStatusOfflineThroughTheWill) {
  MqttSubscriber subscriber(m_broker->Port(), kPrefix + "/#");
  ASSERT_TRUE(subscriber.Ready());
  Program program(Options());
  ASSERT_TRUE(subscriber.WaitForPayload(kPrefix + "/status", "online"));
  EXPECT_TRUE(subscriber.WaitForPayload(kPrefix + "/state", "0 0 0 0 0"));
  const std::optional<std::string> match = subscriber.WaitFor(kPrefix + "/match", [](const std::string&) { return true; });
  ASSERT_TRUE(match);
  EXPECT_EQ(match->rfind("{\"schema\":2,\"period\":0,", 0), 0u) << *match;

  program.Signal(SIGKILL);
  EXPECT_TRUE(subscriber.WaitForPayload(kPrefix + "/status", "offline"));
}

TEST_F(ProgramWithBroker, EndedBySigtermPublishesOfflineAndExitsWithZero) {
  MqttSubscriber subscriber(m_broker->Port(), kPrefix + "/#");
  ASSERT_TRUE(subscriber.Ready());
  Program program(Options());
  ASSERT_TRUE(subscriber.WaitForPayload(kPrefix + "/status", "online"));
  program.Signal(SIGTERM);
  const std::optional<int> status = program.WaitForExit();
  ASSERT_TRUE(status);
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  EXPECT_TRUE(subscriber.WaitForPayload(kPrefix + "/status", "offline"));
}

TEST(ProgramWithoutBroker, SaysSoAndKeepsServing) {
  const std::uint16_t httpPort = FreeLoopbackPort();
  const std::uint16_t brokerPort = FreeLoopbackPort();
  ASSERT_NE(httpPort, 0);
  ASSERT_NE(brokerPort, 0);
  Program program({"--port", std::to_string(httpPort), "--mqtt",
                   "mqtt://127.0.0.1:" + std::to_string(brokerPort) + "/" + kPrefix});
  const std::string errors = program.WaitForError("cannot reach the MQTT broker");
  EXPECT_NE(errors.find("velmarch: cannot reach the MQTT broker at 127.0.0.1:" + std::to_string(brokerPort)),
            std::string::npos)
      << errors;
  EXPECT_EQ(PollBody(program.Pid(), httpPort, "/state"), "0 0 0 0 0");
  EXPECT_FALSE(program.Ended());
}

class MalformedUrl : public ::testing::TestWithParam<const char*> {};

TEST_P(MalformedUrl, EndsWithStatusTwoAndSaysWhy) {
  Program program({"--mqtt", GetParam()});
  const std::optional<int> status = program.WaitForExit();
  ASSERT_TRUE(status);
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 2);
  const std::string errors = program.WaitForError("invalid MQTT URL");
  EXPECT_NE(errors.find("invalid MQTT URL"), std::string::npos) << errors;
}

INSTANTIATE_TEST_SUITE_P(Examples, MalformedUrl,
                         ::testing::Values("broker/pitch", "mqtt://broker", "mqtt://broker:0/pitch",
                                           "mqtt://broker/pitch/#", "mqtt://broker//pitch"));

}  // namespace
}  // namespace velmarch::test
