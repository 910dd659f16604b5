#include "host_system.h"

#include <chrono>
#include <thread>

#ifdef _WIN32
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#else
#include <cstdlib>
#endif

namespace velmarch::test {

#ifdef _WIN32
namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(20);
// A bound, not an expectation: starting a host process from Wine takes a moment.
constexpr int kScriptPolls = 1500;

// The text of a file, or empty when it cannot be read.
std::string FileText(const std::filesystem::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

std::string MakeHostFolder(const std::string& stem) {
  // Wine maps the host's root to drive Z:; the process id and a count keep folders apart.
  static std::atomic<int> count{0};
  const std::string folder =
      "/tmp/" + stem + "-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(count++);
  std::error_code error;
  return std::filesystem::create_directory(NativePath(folder), error) ? folder : std::string();
}

std::filesystem::path NativePath(const std::string& hostPath) {
  std::string path = "Z:" + hostPath;
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

bool UnderWine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

int RunHostScript(const std::string& folder, const std::string& script) {
  static std::atomic<int> count{0};
  const std::string name = folder + "/script-" + std::to_string(count++);
  // The status is written under another name and renamed, so it is never read half-written.
  {
    // Binary: the host shell takes no carriage returns.
    std::ofstream file(NativePath(name + ".sh"), std::ios::binary);
    file << "exec >/dev/null 2>&1\n(\n" << script << "\n)\necho $? >" << name << ".part && mv " << name
         << ".part " << name << ".status\n";
  }
  // Wine runs a program that is not a Windows one as a host process, without a handle to wait on.
  std::wstring command = L"/bin/sh " + std::wstring(name.begin(), name.end()) + L".sh";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    return -1;
  }
  if (process.hProcess != nullptr) CloseHandle(process.hProcess);
  if (process.hThread != nullptr) CloseHandle(process.hThread);
  for (int poll = 0; poll < kScriptPolls; ++poll) {
    const std::string status = FileText(NativePath(name + ".status"));
    if (!status.empty()) return std::stoi(status);
    std::this_thread::sleep_for(kPollInterval);
  }
  return -1;
}
#else
std::string MakeHostFolder(const std::string& stem) {
  std::string pattern = (std::filesystem::temp_directory_path() / (stem + "-XXXXXX")).string();
  return ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

std::filesystem::path NativePath(const std::string& hostPath) { return hostPath; }
#endif

}  // namespace velmarch::test
