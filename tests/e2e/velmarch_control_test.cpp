// The velmarch program with --control as a process: it makes its key file, a Companion-style
// request with the key changes the score that /state and /match.json serve, one without it is
// refused, and a key file that cannot be trusted (others can read it, a FIFO that used to hang the
// start, a short key) stops the start with status 2.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>

#include "loopback_http.h"
#include "program_process.h"
#include "program_under_test.h"
#include "raw_http_client.h"
#include "scratch_folder.h"

namespace velmarch::test {
namespace {

namespace fs = std::filesystem;

// POST /control/score1 {"add":1} with the given Authorization header line (none when empty).
std::optional<HttpResponse> AddToScore1(std::uint16_t port, const std::string& authorization) {
  const std::string body = R"({"add":1})";
  return Exchange(port, "POST /control/score1 HTTP/1.1\r\nHost: pitch\r\nContent-Type: application/json\r\n" +
                            authorization + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
}

TEST(ControlProcess, AKeyedRequestChangesTheMatchEverywhere) {
  ScratchFolder folder;
  const fs::path keyFile = folder.Path() / "control.key";
  const std::uint16_t port = FreeLoopbackPort();
  ASSERT_NE(port, 0);
  const pid_t child = Launch(g_program, {"--port", std::to_string(port), "--control", keyFile.string()});
  ASSERT_GT(child, 0);
  const bool serving = PollBody(child, port, "/state").has_value();
  const std::string key = Contents(keyFile).substr(0, 40);

  const auto refused = AddToScore1(port, "");
  const auto accepted = AddToScore1(port, "Authorization: Bearer " + key + "\r\n");
  const auto state = GetBody(port, "/state");
  kill(child, SIGTERM);
  if (!WaitForExit(child)) KillNow(child);

  ASSERT_TRUE(serving);
  EXPECT_EQ(fs::status(keyFile).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(refused && accepted);
  EXPECT_EQ(refused->statusLine, "HTTP/1.1 401 Unauthorized");
  EXPECT_EQ(accepted->statusLine, "HTTP/1.1 200 OK");
  EXPECT_NE(accepted->body.find("\"score1\":1,"), std::string::npos) << accepted->body;
  EXPECT_EQ(state, "1 0 0 0 0");
}

struct RefusedKeyFile {
  const char* what;
  // Puts the refused key file at file.
  void (*make)(const fs::path& file);
  const char* error;
};

void PrintTo(const RefusedKeyFile& c, std::ostream* out) { *out << c.what; }

class RefusedKeyFiles : public ::testing::TestWithParam<RefusedKeyFile> {};

TEST_P(RefusedKeyFiles, StopTheStartWithStatusTwo) {
  ScratchFolder folder;
  const fs::path keyFile = folder.Path() / "control.key";
  GetParam().make(keyFile);
  const fs::path errors = folder.Path() / "errors.txt";

  const pid_t child = Launch(g_program, {"--port", "0", "--control", keyFile.string()}, errors.string());
  ASSERT_GT(child, 0);
  const std::optional<int> status = WaitForExit(child);
  if (!status) KillNow(child);

  ASSERT_TRUE(status) << "the program did not end";
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 2);
  const std::string error = Contents(errors);
  EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
  EXPECT_EQ(error.find("shared-secret"), std::string::npos) << "the key must never be written out";
}

INSTANTIATE_TEST_SUITE_P(
    ControlProcess, RefusedKeyFiles,
    ::testing::Values(
        RefusedKeyFile{"readable by others",
                       [](const fs::path& f) {
                         WriteText(f, "shared-secret-0123456789\n");
                         fs::permissions(f, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
                       },
                       "other users can read it"},
        RefusedKeyFile{"a FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
                       "it is not a regular file"},
        RefusedKeyFile{"a short key",
                       [](const fs::path& f) {
                         WriteText(f, "shared-secret\n");
                         fs::permissions(f, fs::perms::owner_read | fs::perms::owner_write);
                       },
                       "is too short"}),
    [](const ::testing::TestParamInfo<RefusedKeyFile>& info) {
      std::string name;
      for (const char c : std::string(info.param.what)) name += c == ' ' ? '_' : c;
      return name;
    });

}  // namespace
}  // namespace velmarch::test
