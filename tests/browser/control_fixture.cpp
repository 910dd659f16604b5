// The control API and page for the browser test: the real operator logic over a fake view whose UI
// thread is this program's main loop, with the key given as the first argument and the match format
// as an optional second one, and squads as a teams file gives them. It prints its port and the port of a second server whose page tries to
// drive the first across origins, and runs until its standard input closes.
#include <atomic>
#include <chrono>
#include <iostream>
#include <string>
#include <thread>

#include "fake_match.h"
#include "fake_operator_view.h"
#include "match_feed.h"
#include "match_format.h"
#include "match_teams.h"
#include "operator_console.h"
#include "scoped_format.h"
#include "zq_web_server.h"

namespace velmarch {
namespace {

// The page of the second origin: a command with the key, which its browser must not let through,
// and one without it, which the server must refuse.
std::string ProbePage(std::uint16_t controlPort, const std::string& key) {
  const std::string url = "http://127.0.0.1:" + std::to_string(controlPort) + "/control/score1";
  return "<!DOCTYPE html><html><body><div id=\"with-key\">pending</div><div id=\"without-key\">pending</div><script>"
         "const show = (id, text) => { document.getElementById(id).textContent = text; };"
         "fetch('" + url + "', {method: 'POST', headers: {'Authorization': 'Bearer " + key + "',"
         " 'Content-Type': 'application/json'}, body: '{\"add\":1}'})"
         ".then(r => show('with-key', 'answered ' + r.status)).catch(() => show('with-key', 'blocked'));"
         "fetch('" + url + "', {method: 'POST', mode: 'no-cors', headers: {'Content-Type': 'text/plain'},"
         " body: '{\"add\":1}'}).then(() => show('without-key', 'sent')).catch(() => show('without-key', 'failed'));"
         "</script></body></html>";
}

// Squads without team names, as a teams file may give them: the page offers their players.
MatchTeams Squads() {
  MatchTeams teams;
  teams.teams[0].squad = {{9, "A. Striker"}, {14, "D. Bench"}};
  teams.teams[1].squad = {{4, "B. Back"}, {1, "<b>&\""}};
  return teams;
}

int Run(const std::string& key) {
  test::FakeOperatorView view;
  OperatorConsole console(view);
  view.Connect(console);
  console.SetTeams(Squads());
  console.EnableControl(key);
  console.OnInitDialog(0);
  if (console.ServerPort() == 0) return 1;

  test::FakeMatch unused;
  ZqWebServer otherOrigin;
  const std::string probe = ProbePage(console.ServerPort(), key);
  otherOrigin.SetFeed(&unused, MatchJson, VmixJson, probe);
  if (!otherOrigin.Start(&unused, 0)) return 1;
  std::cout << console.ServerPort() << ' ' << otherOrigin.BoundPort() << std::endl;

  std::atomic<bool> inputOpen{true};
  std::thread input([&] {
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    inputOpen = false;
  });
  // The UI thread's loop: what the server thread posted runs here, as a dialog's queue would run it.
  while (inputOpen) {
    view.RunPosted();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  input.join();
  otherOrigin.Stop();
  console.OnDestroy();
  return 0;
}

}  // namespace
}  // namespace velmarch

int main(int argc, char** argv) {
  if (argc == 2) return velmarch::Run(argv[1]);
  if (argc != 3 || !velmarch::MatchFormat::Parse(argv[2])) return 2;
  // Set before the console starts the server thread, which reads it.
  const velmarch::test::ScopedFormat format(argv[2]);
  return velmarch::Run(argv[1]);
}
