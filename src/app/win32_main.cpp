// The velmarch program on Windows: reads its options, then runs the operator dialog until it ends.
#include <windows.h>

#include <cstdlib>
#include <cwchar>
#include <string>
#include <string_view>

#include "operator_console.h"
#include "win32_app.h"
#include "win32_text_output.h"

namespace {

// The highest port the dialog's port field accepts.
constexpr unsigned long kHighestPort = 49999;

// What the command line asked for.
struct Options {
  bool help = false;
  bool version = false;
  std::uint16_t port = velmarch::OperatorConsole::kDefaultPort;
  std::string error;
};

std::string Narrow(std::wstring_view text) {
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), length, nullptr,
                      nullptr);
  return narrow;
}

// Reads a port number; false unless the whole text is a number from 0 to the highest port.
bool ReadPort(std::wstring_view text, std::uint16_t& port) {
  if (text.empty() || text.size() > 5 || text.find_first_not_of(L"0123456789") != std::wstring_view::npos) {
    return false;
  }
  const unsigned long value = std::wcstoul(std::wstring(text).c_str(), nullptr, 10);
  if (value > kHighestPort) return false;
  port = static_cast<std::uint16_t>(value);
  return true;
}

Options Parse(int argc, wchar_t** argv) {
  Options options;
  for (int i = 1; i < argc && options.error.empty(); ++i) {
    const std::wstring_view argument(argv[i]);
    std::wstring_view value;
    if (argument == L"-h" || argument == L"--help" || argument == L"/?") {
      options.help = true;
    } else if (argument == L"-v" || argument == L"--version") {
      options.version = true;
    } else if (argument == L"--port" && i + 1 < argc) {
      value = argv[++i];
    } else if (argument.starts_with(L"--port=")) {
      value = argument.substr(7);
    } else if (argument == L"--port") {
      options.error = "Missing value after '--port'.";
      break;
    } else {
      options.error = "Unknown option '" + Narrow(argument) + "'.";
      break;
    }
    if (!value.data()) continue;
    if (!ReadPort(value, options.port)) {
      options.error = "Invalid port '" + Narrow(value) + "': give a whole number from 0 to 49999.";
    }
  }
  return options;
}

std::string HelpText() {
  return "Usage: velmarch [options]\n" VELMARCH_DESCRIPTION
         "\n\nOptions:\n"
         "  -h, --help      Shows these options and exits.\n"
         "  -v, --version   Shows the version and exits.\n"
         "  --port <N>      Port the state server starts on (0 to 49999, default 8182).\n";
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const Options options = Parse(__argc, __wargv);
  if (!options.error.empty()) {
    velmarch::win32::WriteText("velmarch: " + options.error + "\nTry 'velmarch --help'.\n", true);
    return 2;
  }
  if (options.help) {
    velmarch::win32::WriteText(HelpText(), false);
    return 0;
  }
  if (options.version) {
    velmarch::win32::WriteText("velmarch " VELMARCH_VERSION "\n", false);
    return 0;
  }
  return velmarch::win32::CBrantovelApp::InitInstance(options.port);
}
