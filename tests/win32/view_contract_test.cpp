// The view contract run against the real Win32 dialog, so that the fake view cannot drift from the
// template's controls. The controls exist only with the dialog's window, so each test opens one.
#include <gtest/gtest.h>

#include "brantovel_dlg.h"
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

  ManualClock clock;
  win32::CBrantovelDlg dialog;
  const HWND window;
};

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Win32View, OperatorViewContract, Win32ViewSubject);

}  // namespace velmarch::test
