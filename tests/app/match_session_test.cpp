// The match session over the operator logic, as every front end runs it: the journal restored and
// kept until the session ends, its file named in UTF-8, every message on standard error under the
// program's name, and a journal or a broker publication that cannot be kept refusing the start.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

#include "console_harness.h"
#include "refusal_text.h"
#include "local_instant.h"
#include "loopback_http.h"
#include "match_journal.h"
#include "match_session.h"
#include "recorded_output.h"
#include "same_match.h"
#include "scratch_folder.h"

#ifdef VELMARCH_WITH_MQTT
#include "mosquitto_broker.h"
#endif

#if defined(VELMARCH_WITH_MQTT) && !defined(_WIN32)
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace velmarch::test {
namespace {

namespace fs = std::filesystem;

// A path as the command line hands it over: UTF-8.
std::string Utf8(const fs::path& file) {
  const std::u8string text = file.u8string();
  return {text.begin(), text.end()};
}

// Ticks the console's clock until done holds, for at most half a minute; whether it came to hold.
bool TickUntil(ConsoleHarness& h, const std::function<bool()>& done) {
  for (int tick = 0; tick < 300; ++tick) {
    h.view.Tick();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

class MatchSessionTest : public ::testing::Test {
 protected:
  ScratchFolder m_folder;
  fs::path m_file = m_folder.Path() / u8"spielstand-\u00e4.json";
  RecordedOutput m_output;
};

TEST_F(MatchSessionTest, WithoutOptionsItAttachesAndSaysNothing) {
  MatchSession session("", "", m_output);
  ConsoleHarness h;
  EXPECT_TRUE(session.Attach(h.console));
  h.Open();
  EXPECT_EQ(m_output.Error(), "");
  EXPECT_EQ(m_output.Output(), "");
}

// With --control the key file is made, the console serves the API, and the address of the control
// page is printed with the key only where a person reads it, never into a file or log.
TEST_F(MatchSessionTest, ControlShowsItsPageAndTheKeyOnlyOnATerminal) {
  const fs::path keyFile = m_folder.Path() / "control.key";
  for (const bool terminal : {false, true}) {
    RecordedOutput output;
    output.terminal = terminal;
    MatchSession session("", "", output, Utf8(keyFile));
    ConsoleHarness h;

    ASSERT_TRUE(session.Attach(h.console, 8182));

    const std::string key = Contents(keyFile).substr(0, 40);
    const std::string shown = output.Output();
    EXPECT_EQ(shown.rfind("velmarch: control page: http://", 0), 0u) << shown;
    EXPECT_NE(shown.find(":8182/control"), std::string::npos) << shown;
    EXPECT_EQ(shown.find(key) != std::string::npos, terminal) << shown;
    EXPECT_EQ(output.Error(), "");
  }
}

// A second copy on the same port: the reason is a notice, which never opens a box.
TEST_F(MatchSessionTest, APortInUseIsANoticeUnderTheProgramsName) {
  ConsoleHarness holder;
  holder.Open();
  const std::uint16_t taken = holder.console.ServerPort();
  MatchSession session("", "", m_output);
  ConsoleHarness h;
  ASSERT_TRUE(session.Attach(h.console, taken));

  h.console.OnInitDialog(taken);

  EXPECT_EQ(m_output.Notices(), "velmarch: port " + std::to_string(taken) + " is in use; nothing is served\n");
  EXPECT_EQ(m_output.Error(), "");
}

TEST_F(MatchSessionTest, AKeyFileThatCannotServeRefusesTheStart) {
  const fs::path keyFile = m_folder.Path() / "control.key";
  WriteText(keyFile, "");
  fs::permissions(keyFile, fs::perms::owner_read | fs::perms::owner_write);
  MatchSession session("", "", m_output, Utf8(keyFile));
  ConsoleHarness h;

  EXPECT_FALSE(session.Attach(h.console, 8182));

  EXPECT_EQ(m_output.Error(), "velmarch: control key file '" + Utf8(keyFile) + "' is empty\n");
  EXPECT_EQ(m_output.Output(), "");
}

TEST_F(MatchSessionTest, TheJournalOutlivesTheConsoleAndHoldsItsLastChange) {
  const MatchState saved{1, OnMatchDay(15, 2, 7, 300), 1, 0, 2};
  ASSERT_TRUE(SaveJournal(m_file, saved));
  {
    MatchSession session(Utf8(m_file), "", m_output);
    ConsoleHarness h;
    ASSERT_TRUE(session.Attach(h.console));
    h.Open();
    EXPECT_EQ(ClockFields(h.console.PublishedMatch()), saved);
    h.view.Type(kScore2Field, 3);
  }  // the console goes first, the session after it
  EXPECT_EQ(ClockFields(LoadJournal(m_file).match), (MatchState{1, saved.start, 1, 3, 2}));
  EXPECT_EQ(m_output.Error(), "");
}

TEST_F(MatchSessionTest, AJournalMessageGoesToStandardErrorUnderTheProgramsName) {
  WriteText(m_file, "");
  MatchSession session(Utf8(m_file), "", m_output);
  ConsoleHarness h;
  EXPECT_TRUE(session.Attach(h.console));
  const std::string error = m_output.Error();
  EXPECT_EQ(error.rfind("velmarch: the journal ", 0), 0u) << error;
  EXPECT_TRUE(error.ends_with(" and started a fresh match\n")) << error;
}

TEST_F(MatchSessionTest, AJournalInAMissingFolderRefusesTheStart) {
  const fs::path file = m_folder.Path() / "missing" / "match.json";
  MatchSession session(Utf8(file), "", m_output);
  ConsoleHarness h;
  EXPECT_FALSE(session.Attach(h.console));
  EXPECT_EQ(m_output.Error(), "velmarch: " + SentenceOf(CheckJournalFolder(file)) + "\n");
}

// Two teams named home and away, in a teams file and as the match keeps them.
std::string TeamsFileText(const std::string& home) {
  return "{\"home\": {\"name\": \"" + home + "\", \"squad\": [{\"number\": 9, \"name\": \"A. Striker\"}]},\n"
         " \"away\": {\"name\": \"Southbank\"}}\n";
}
MatchTeams TeamsNamed(const std::string& home) {
  MatchTeams teams;
  teams.Team(1) = {home, "", "", "", {{9, "A. Striker"}}};
  teams.Team(2).name = "Southbank";
  return teams;
}

TEST_F(MatchSessionTest, ATeamsFileSetsTheTeamsUpBeforeTheDialogOpens) {
  const fs::path teamsFile = m_folder.Path() / "teams.json";
  WriteText(teamsFile, TeamsFileText("Northfield Rovers"));
  MatchSession session("", "", m_output, "", Utf8(teamsFile));
  ConsoleHarness h;
  ASSERT_TRUE(session.Attach(h.console));
  h.Open();
  EXPECT_EQ(TeamsOf(h.console.PublishedMatch()), TeamsNamed("Northfield Rovers"));
  EXPECT_EQ(m_output.Error(), "");
}

TEST_F(MatchSessionTest, ARefusedTeamsFileStopsTheStartWithItsLineAndReason) {
  const fs::path refused = m_folder.Path() / u8"\u00e9quipes.json";
  WriteText(refused,
            "{\n  \"home\": {\"name\": \"" + std::string(41, 'x') + "\"},\n  \"away\": {\"name\": \"B\"}\n}\n");
  const fs::path missing = m_folder.Path() / "missing.json";
  for (const auto& [file, expected] :
       {std::pair{refused, " line 2: \"name\" must be at most 40 characters long\n"},
        std::pair{missing, ": it cannot be opened: "}}) {
    RecordedOutput output;
    MatchSession session("", "", output, "", Utf8(file));
    ConsoleHarness h;
    EXPECT_FALSE(session.Attach(h.console));
    EXPECT_EQ(output.Error().rfind("velmarch: " + Utf8(file) + expected, 0), 0u) << output.Error();
  }
}

// Which teams a run goes on with when it is given a teams file, a journal, or both.
struct TeamsRule {
  const char* what;
  // The home team's name in the journal's match ("" for no teams; no journal file for nullptr),
  // and in the teams file ("" for no file).
  const char* journal;
  std::string file;
  std::string served;
  bool told;
};

void PrintTo(const TeamsRule& c, std::ostream* out) { *out << c.what; }

class TeamsRules : public MatchSessionTest, public ::testing::WithParamInterface<TeamsRule> {};

// A restored match goes on as it was, with the teams it was played with; a teams file sets up the
// teams of a match that has none, and a run is told when the journal's teams win over its file's.
TEST_P(TeamsRules, TheJournalsTeamsGoOnAndTheFileSetsUpAMatchWithout) {
  const TeamsRule& c = GetParam();
  if (c.journal) {
    MatchState saved{1, OnMatchDay(15, 2, 7, 300), 0, 0, 0};
    if (*c.journal) saved.teams = std::make_shared<const MatchTeams>(TeamsNamed(c.journal));
    ASSERT_TRUE(SaveJournal(m_file, saved));
  }
  const fs::path teamsFile = m_folder.Path() / "teams.json";
  if (!c.file.empty()) WriteText(teamsFile, TeamsFileText(c.file));
  MatchSession session(Utf8(m_file), "", m_output, "", c.file.empty() ? "" : Utf8(teamsFile));
  ConsoleHarness h;
  ASSERT_TRUE(session.Attach(h.console));
  h.Open();

  EXPECT_EQ(TeamsOf(h.console.PublishedMatch()), TeamsNamed(c.served));
  const std::string told = "velmarch: the journal " + Utf8(m_file) +
                           " goes on with its match's own teams, not those of --teams (give another --journal to "
                           "start a new match with them)\n";
  EXPECT_EQ(m_output.Error(), c.told ? told : "");
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TeamsRules,
    ::testing::Values(TeamsRule{"no journal yet, a file", nullptr, "File FC", "File FC", false},
                      TeamsRule{"a journal without teams, a file", "", "File FC", "File FC", false},
                      TeamsRule{"a journal with teams, no file", "Journal FC", "", "Journal FC", false},
                      TeamsRule{"a journal with the file's teams", "File FC", "File FC", "File FC", false},
                      TeamsRule{"a journal with other teams", "Journal FC", "File FC", "Journal FC", true}));

#ifdef VELMARCH_WITH_MQTT
// A broker that is not there at start: once more a box used to stop publication until it was
// clicked. The broker's state is a notice and a title; nothing waits for the operator.
TEST_F(MatchSessionTest, BrokerConditionsAreNoticesAndShowInTheTitle) {
  const std::uint16_t port = FreeLoopbackPort();
  ASSERT_NE(port, 0);
  MosquittoBroker broker(port);  // not started yet
  const std::string address = "127.0.0.1:" + std::to_string(port);
  MatchSession session("", "mqtt://" + address + "/pitch-1", m_output);
  ConsoleHarness h;
  ASSERT_TRUE(session.Attach(h.console));
  h.Open();

  EXPECT_TRUE(TickUntil(h, [&] { return h.view.windowTitle == "Velmarch - broker offline"; }));
  EXPECT_EQ(m_output.Notices().rfind("velmarch: cannot reach the MQTT broker at " + address + " (", 0), 0u)
      << m_output.Notices();

  ASSERT_TRUE(broker.Start());
  EXPECT_TRUE(TickUntil(h, [&] { return h.view.windowTitle == "Velmarch"; }));
  EXPECT_TRUE(m_output.Notices().ends_with("velmarch: connected to the MQTT broker at " + address + "\n"))
      << m_output.Notices();
  EXPECT_EQ(m_output.Error(), "");
}
#endif

#if defined(VELMARCH_WITH_MQTT) && !defined(_WIN32)
// Makes every descriptor the process may open already taken, for as long as it lives.
class DescriptorsExhausted {
 public:
  DescriptorsExhausted() {
    getrlimit(RLIMIT_NOFILE, &m_saved);
    // The lowest free descriptor: every one below it is open, so a limit there leaves none free.
    const int lowest = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ::close(lowest);
    rlimit exhausted = m_saved;
    exhausted.rlim_cur = static_cast<rlim_t>(lowest);
    setrlimit(RLIMIT_NOFILE, &exhausted);
  }
  ~DescriptorsExhausted() { setrlimit(RLIMIT_NOFILE, &m_saved); }
  DescriptorsExhausted(const DescriptorsExhausted&) = delete;
  DescriptorsExhausted& operator=(const DescriptorsExhausted&) = delete;

 private:
  rlimit m_saved{};
};

// The publisher's hand-over used to throw out of start-up, uncaught, when it got no descriptors.
TEST_F(MatchSessionTest, APublisherThatCannotBeMadeRefusesTheStartWithItsReason) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the sanitizers probe memory through a pipe of their own, for which no descriptor would be left";
#endif
  MatchSession session("", "mqtt://127.0.0.1:1/pitch-1", m_output);
  ConsoleHarness h;
  bool attached = true;
  {
    const DescriptorsExhausted exhausted;
    attached = session.Attach(h.console);
  }
  EXPECT_FALSE(attached);
  const std::string error = m_output.Error();
  EXPECT_EQ(error.rfind("velmarch: cannot publish to the MQTT broker at 127.0.0.1:1 (", 0), 0u) << error;
  EXPECT_TRUE(error.ends_with(")\n")) << error;
  h.Open();  // nothing is left listening to the console
}
#endif


// A journal that could not be saved mid-match was a message box on Windows, holding the writer up
// until someone clicked it. It is a notice and a title, as the broker's state is.
TEST_F(MatchSessionTest, AJournalThatCannotBeSavedIsANoticeAndShowsInTheTitle) {
  const fs::path folder = m_folder.Path() / "journal";
  fs::create_directories(folder);
  MatchSession session(Utf8(folder / "match.json"), "", m_output);
  ConsoleHarness h;
  ASSERT_TRUE(session.Attach(h.console));
  h.Open();

  // A folder where the next save is written; the journal's folder itself stays, locked on Windows.
  const fs::path temporary = folder / "match.json.tmp";
  fs::remove(temporary);
  fs::create_directory(temporary);
  h.view.Type(kScore1Field, 1);
  EXPECT_TRUE(TickUntil(h, [&] { return h.view.windowTitle == "Velmarch - journal not saved"; }));
  EXPECT_EQ(m_output.Notices().rfind("velmarch: the journal cannot be saved: ", 0), 0u) << m_output.Notices();

  fs::remove(temporary);
  EXPECT_TRUE(TickUntil(h, [&] { return h.view.windowTitle == "Velmarch"; }));
  EXPECT_TRUE(m_output.Notices().ends_with("velmarch: the journal is saved again\n")) << m_output.Notices();
  EXPECT_EQ(m_output.Error(), "");
  EXPECT_EQ(LoadJournal(folder / "match.json").match.score1, 1);
}

}  // namespace
}  // namespace velmarch::test
