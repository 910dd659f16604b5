// The velmarch program on Windows: reads its options, then runs the operator dialog until it ends.
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "win32_app.h"
#include "win32_text_output.h"

namespace {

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

// The name the program was called by, without its folder.
std::string ProgramName(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return "velmarch";
  const std::string& path = arguments.front();
  return path.substr(path.find_last_of("\\/") + 1);
}

}  // namespace

// A windowed program: --help and --version reach the console it was started from, if any.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const std::vector<std::string> arguments = Arguments();
  velmarch::CommandLine commandLine;
  if (!commandLine.Parse(arguments)) {
    velmarch::win32::WriteText(commandLine.RefusalText(), true);
    return 2;
  }
  if (commandLine.HelpRequested()) {
    velmarch::win32::WriteText(commandLine.HelpText(ProgramName(arguments)), false);
    return 0;
  }
  if (commandLine.VersionRequested()) {
    velmarch::win32::WriteText(velmarch::CommandLine::VersionText(), false);
    return 0;
  }
  return velmarch::win32::CBrantovelApp::InitInstance(commandLine.Port(), commandLine.Journal(),
                                                     commandLine.MqttUrlText());
}
