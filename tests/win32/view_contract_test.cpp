// The view contract run against the real Win32 dialog, so that the fake view cannot drift from the
// template's controls. The controls exist only with the dialog's window, so each test opens one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <string_view>

#include "brantovel_dlg.h"
#include "dialog_template.h"
#include "loopback_http.h"
#include "manual_clock.h"
#include "operator_view_contract.h"

namespace velmarch::test {
namespace {

// The dialog, open without a loop of its own on a free port and with a clock that stands still, and
// the operator's arrow keys.
struct Win32ViewSubject {
  Win32ViewSubject() : dialog(FreeLoopbackPort(), clock.Source()), window(dialog.Create()) {}
  ~Win32ViewSubject() { DestroyWindow(window); }
  Win32ViewSubject(const Win32ViewSubject&) = delete;
  Win32ViewSubject& operator=(const Win32ViewSubject&) = delete;

  IOperatorView& View() { return dialog; }
  OperatorConsole& Console() { return dialog.Console(); }
  // Creating the window ran OnInitDialog already; the operator sees it once it is shown.
  void Open() {
    ASSERT_NE(window, nullptr) << "the dialog did not open: " << GetLastError();
    ShowWindow(window, SW_SHOW);
  }
  // The up-down takes the arrow keys in its buddy edit, where the operator types.
  void Step(velmarch::Field field, int direction) {
    const HWND edit = GetDlgItem(window, FieldControl(field, ControlKind::kNumericEdit).id);
    ASSERT_NE(edit, nullptr);
    const WPARAM key = direction > 0 ? VK_UP : VK_DOWN;
    SendMessageW(edit, WM_KEYDOWN, key, 1);
    SendMessageW(edit, WM_KEYUP, key, 0xC0000001);
  }

  // The operator clicks into the field, selects its text and types; '\b' is Backspace.
  void TypeKeys(velmarch::Field field, std::string_view keys) {
    const HWND edit = Edit(field);
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    for (const char key : keys) SendMessageW(edit, WM_CHAR, static_cast<WPARAM>(key), 1);
  }
  // The focus goes to the period box.
  void Leave(velmarch::Field) { SetFocus(GetDlgItem(window, ControlNamed("IDC_PERIOD").id)); }
  std::string Shown(velmarch::Field field) {
    wchar_t text[32] = L"";
    GetWindowTextW(Edit(field), text, 32);
    return std::string(text, text + wcslen(text));
  }
  std::string TeamName(int team) { return LabelText(team == 1 ? "IDC_TEAM1_NAME" : "IDC_TEAM2_NAME"); }
  std::string StatusLine() { return LabelText("IDC_STATUS_LINE"); }
  // A static's UTF-16 text as UTF-8.
  std::string LabelText(std::string_view name) {
    const HWND label = GetDlgItem(window, ControlNamed(name).id);
    wchar_t text[128] = L"";
    const int length = GetWindowTextW(label, text, 128);
    std::string utf8(static_cast<std::size_t>(length) * 3, '\0');
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text, length, utf8.data(), static_cast<int>(utf8.size()), nullptr, nullptr);
    utf8.resize(static_cast<std::size_t>(std::max(size, 0)));
    return utf8;
  }
  HWND Edit(velmarch::Field field) { return GetDlgItem(window, FieldControl(field, ControlKind::kNumericEdit).id); }

  ManualClock clock;
  win32::CBrantovelDlg dialog;
  const HWND window;
};

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Win32View, OperatorViewContract, Win32ViewSubject);

}  // namespace velmarch::test
