// The velmarch program on Windows: reads its options, then runs the operator dialog until it ends.
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "command_line_answer.h"
#include "match_format.h"
#include "win32_app.h"
#include "win32_text_output.h"

namespace {

// UTF-16 to UTF-8.
std::string Narrow(std::wstring_view text) {
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), length, nullptr,
                      nullptr);
  return narrow;
}

// The arguments in UTF-8, the program's name first.
std::vector<std::string> Arguments() {
  std::vector<std::string> arguments;
  for (int i = 0; i < __argc; ++i) arguments.push_back(Narrow(__wargv[i]));
  return arguments;
}

}  // namespace

// A windowed program: --help and --version reach the console it was started from, if any. Its
// usage line names it as its messages do, without the folder and ".exe" it was started with.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  velmarch::win32::WindowedOutput output;
  velmarch::CommandLine commandLine;
  commandLine.Parse(Arguments());
  if (const std::optional<int> status =
          velmarch::AnswerCommandLine(commandLine, velmarch::CommandLine::kProgramName, output)) {
    return *status;
  }
  // Before the dialog, its console and its server, which all read it.
  velmarch::UseFormat(commandLine.Format());
  velmarch::UseBreaks(commandLine.Breaks());
  return velmarch::win32::CBrantovelApp::InitInstance(commandLine.Port(), commandLine.Journal(),
                                                      commandLine.MqttUrlText(), commandLine.ControlKeyFile(),
                                                      commandLine.TeamsFile(), output);
}
