#include "win32_app.h"

#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>

#include <iterator>
#include <string>

#include "brantovel_dlg.h"
#include "exit_status.h"
#include "match_session.h"
#include "resource.h"

namespace velmarch::win32 {
namespace {

// Windows Sockets 1.1 for the program's lifetime; the server asks for 2.2 each time it starts.
class SocketsForProgram {
 public:
  SocketsForProgram() {
    WSADATA data;
    m_started = WSAStartup(MAKEWORD(1, 1), &data) == 0;
    m_usable = m_started && data.wVersion == MAKEWORD(1, 1);
  }
  ~SocketsForProgram() {
    if (m_started) WSACleanup();
  }
  SocketsForProgram(const SocketsForProgram&) = delete;
  SocketsForProgram& operator=(const SocketsForProgram&) = delete;
  // Started, and in the version asked for.
  bool Usable() const { return m_usable; }

 private:
  bool m_started = false;
  bool m_usable = false;
};

// The executable's file name without folder and extension: the caption of the program's own messages.
std::wstring ProgramName() {
  wchar_t path[MAX_PATH] = L"";
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring name(path);
  name.erase(0, name.find_last_of(L"\\/") + 1);
  return name.substr(0, name.rfind(L'.'));
}

// Shows a string resource in a warning box captioned with the program's name.
void Warn(UINT stringId) {
  wchar_t text[256] = L"";
  LoadStringW(GetModuleHandleW(nullptr), stringId, text, static_cast<int>(std::size(text)));
  MessageBoxW(nullptr, text, ProgramName().c_str(), MB_OK | MB_ICONWARNING);
}

}  // namespace

int CBrantovelApp::InitInstance(std::uint16_t port, const std::string& journal, const std::string& mqttUrl,
                                const std::string& controlKeyFile, const std::string& teamsFile,
                                IProgramOutput& output) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  const SocketsForProgram sockets;
  if (!sockets.Usable()) {
    Warn(IDS_SOCKETS_INIT_FAILED);
    return kExitSocketsFailed;
  }
  MatchSession session(journal, mqttUrl, output, controlKeyFile, teamsFile);
  {
    // The dialog lives in this scope only: every run starts from its defaults, or from the journal.
    CBrantovelDlg dialog(port);
    if (!session.Attach(dialog.Console(), port)) return kExitRefused;
    dialog.DoModal();
  }
  return session.Finish() ? kExitNormally : kExitNotSaved;
}

}  // namespace velmarch::win32
