// The view contract run against the real Win32 dialog, so that the fake view cannot drift from the
// template's controls. The controls exist only with the dialog's window, so each test opens one.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "brantovel_dlg.h"
#include "dialog_template.h"
#include "loopback_http.h"
#include "manual_clock.h"
#include "operator_view_contract.h"
#include "operator_view_text_contract.h"
#include "utf16_text.h"

namespace velmarch::test {
namespace {

// A window's or a control's UTF-16 text as UTF-8.
std::string TextOf(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return win32::Utf8(text);
}

// Stops at the question box among the thread's windows: the one with a Yes button.
BOOL CALLBACK FindQuestionBox(HWND window, LPARAM found) {
  if (GetDlgItem(window, IDYES) == nullptr) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

// Keeps the text of the box's first static control that has one; its icon is a static without.
BOOL CALLBACK TakeStaticText(HWND child, LPARAM found) {
  wchar_t className[16] = {};
  GetClassNameW(child, className, 16);
  auto& text = *reinterpret_cast<std::string*>(found);
  if (lstrcmpiW(className, L"Static") == 0) text = TextOf(child);
  return text.empty();
}

// What the operator read in the last question box.
AskedQuestion& QuestionRead() {
  static AskedQuestion read;
  return read;
}

// A thread timer, which the box's own modal loop dispatches: once the box is open, reads its caption
// and text and presses Yes.
void CALLBACK ReadAndAnswer(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND box = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindQuestionBox, reinterpret_cast<LPARAM>(&box));
  if (box == nullptr) return;
  KillTimer(nullptr, timer);
  QuestionRead().caption = TextOf(box);
  EnumChildWindows(box, TakeStaticText, reinterpret_cast<LPARAM>(&QuestionRead().text));
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, IDYES)));
}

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
  std::string Shown(velmarch::Field field) { return TextOf(Edit(field)); }
  std::string TeamName(int team) {
    return TextOf(GetDlgItem(window, ControlNamed(team == 1 ? "IDC_TEAM1_NAME" : "IDC_TEAM2_NAME").id));
  }
  std::string ClockText() { return TextOf(GetDlgItem(window, ControlNamed("IDC_CLOCK").id)); }
  std::string Title() { return TextOf(window); }
  std::string StatusLine() { return TextOf(GetDlgItem(window, ControlNamed("IDC_STATUS_LINE").id)); }
  // The real message box opens; a timer reads it and answers it from within its loop.
  AskedQuestion AskAndRead(std::string_view text, std::string_view caption) {
    QuestionRead() = {};
    const UINT_PTR timer = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, ReadAndAnswer);
    const bool yes = dialog.AskYesNo(text, caption);
    KillTimer(nullptr, timer);
    return {yes, QuestionRead().text, QuestionRead().caption};
  }
  HWND Edit(velmarch::Field field) { return GetDlgItem(window, FieldControl(field, ControlKind::kNumericEdit).id); }

  ManualClock clock;
  win32::CBrantovelDlg dialog;
  const HWND window;
};

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Win32View, OperatorViewContract, Win32ViewSubject);
INSTANTIATE_TYPED_TEST_SUITE_P(Win32View, OperatorViewTextContract, Win32ViewSubject);

}  // namespace velmarch::test
