// The dialog's controls as the operator logic sees them: each view operation is one control message.
#include "brantovel_dlg.h"

#include <commctrl.h>

#include <memory>
#include <string>

#include "dialog_template.h"
#include "resource.h"

namespace velmarch::win32 {
namespace {

// Any subclass id of ours; the procedure is what tells the subclasses apart.
constexpr UINT_PTR kWheelGuardId = 1;

// Lets the period box take the wheel only while it has the focus: where the system sends the
// wheel to the window under the pointer, a stray notch would otherwise start or end a period.
LRESULT CALLBACK WheelGuard(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  if (message == WM_MOUSEWHEEL && GetFocus() != window) return 0;
  if (message == WM_NCDESTROY) RemoveWindowSubclass(window, WheelGuard, kWheelGuardId);
  return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace

HWND CBrantovelDlg::Control(int id) const { return GetDlgItem(m_hWnd, id); }

HWND CBrantovelDlg::Edit(Field field) const { return Control(FieldControl(field, ControlKind::kNumericEdit).id); }

HWND CBrantovelDlg::Spin(Field field) const { return Control(FieldControl(field, ControlKind::kUpDown).id); }

// Sets what the template cannot say: every step of an up-down is one, however long a key is held.
void CBrantovelDlg::PrepareControls() {
  UDACCEL oneStep{0, 1};
  for (std::size_t field = 0; field < kFieldCount; ++field) {
    SendMessageW(Spin(static_cast<Field>(field)), UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&oneStep));
  }
  SetWindowSubclass(Control(IDC_PERIOD), WheelGuard, kWheelGuardId, 0);
}

void CBrantovelDlg::SetFieldRange(Field field, int maximum) {
  m_settingField = true;
  SendMessageW(Spin(field), UDM_SETRANGE32, 0, maximum);
  m_settingField = false;
}

// The up-down reads its buddy's text; no error flag is asked for, the reply is used as it is.
int CBrantovelDlg::FieldValue(Field field) const {
  return static_cast<int>(SendMessageW(Spin(field), UDM_GETPOS32, 0, 0));
}

// The buddy edit sends EN_CHANGE, and so runs the field's handler, before this returns.
void CBrantovelDlg::SetFieldValue(Field field, int value) {
  m_settingField = true;
  SendMessageW(Spin(field), UDM_SETPOS32, 0, value);
  m_settingField = false;
}

int CBrantovelDlg::PeriodSelection() const {
  return static_cast<int>(SendMessageW(Control(IDC_PERIOD), CB_GETCURSEL, 0, 0));
}

void CBrantovelDlg::SetPeriodSelection(int index) { SendMessageW(Control(IDC_PERIOD), CB_SETCURSEL, index, 0); }

// A Yes/No box has no Cancel: Esc does nothing and its close box is disabled.
bool CBrantovelDlg::AskYesNo(std::wstring_view text, std::wstring_view caption) {
  const std::wstring question(text);
  const std::wstring title(caption);
  return MessageBoxW(m_hWnd, question.c_str(), title.c_str(), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void CBrantovelDlg::SetClockText(std::wstring_view text) {
  SetWindowTextW(Control(IDC_CLOCK), std::wstring(text).c_str());
}

bool CBrantovelDlg::RunAtPortChecked() const {
  return SendMessageW(Control(IDC_RUN_AT_PORT), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void CBrantovelDlg::SetRunAtPortChecked(bool checked) {
  SendMessageW(Control(IDC_RUN_AT_PORT), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

// The up-down first, then its edit.
void CBrantovelDlg::EnablePortField(bool enabled) {
  EnableWindow(Spin(kPortField), enabled);
  EnableWindow(Edit(kPortField), enabled);
}

void CBrantovelDlg::StartClockTimer(int intervalMs) {
  SetTimer(m_hWnd, kClockTimerId, static_cast<UINT>(intervalMs), nullptr);
}

// The operator types in a field's buddy edit, so that is where its focus is.
std::optional<Field> CBrantovelDlg::FocusedField() const {
  const HWND focus = GetFocus();
  if (focus == nullptr) return std::nullopt;
  for (std::size_t field = 0; field < kFieldCount; ++field) {
    if (Edit(static_cast<Field>(field)) == focus) return static_cast<Field>(field);
  }
  return std::nullopt;
}

// As the Tab key moves it: the dialog manager selects the edit's text and keeps its default button right.
void CBrantovelDlg::FocusField(Field field) {
  SendMessageW(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Edit(field)), TRUE);
}

// The window's own queue carries the task; a window already gone refuses it and it is dropped here.
void CBrantovelDlg::PostToUiThread(std::function<void()> task) {
  auto owned = std::make_unique<std::function<void()>>(std::move(task));
  if (PostMessageW(m_hWnd, kPostedTaskMessage, 0, reinterpret_cast<LPARAM>(owned.get()))) owned.release();
}

}  // namespace velmarch::win32
