// The dialog's controls as the operator logic sees them: each view operation is one control message.
#include "brantovel_dlg.h"

#include <commctrl.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <string_view>

#include "dialog_template.h"
#include "numeric_edit.h"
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

// UTF-8 as Windows' UTF-16; a byte that is no UTF-8 shows as U+FFFD.
std::wstring Utf16(std::string_view text) {
  const int size = static_cast<int>(std::min<std::size_t>(text.size(), INT_MAX));
  if (size == 0) return {};
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(std::max(length, 0)), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
  return wide;
}

// Whether a control is one of the shoot-out's buttons: the four kicks and the undo, in tab order.
constexpr bool IsShootoutButton(const DialogControl& control) {
  return control.shootout && control.kind == ControlKind::kPushButton;
}

}  // namespace

HWND CBrantovelDlg::Control(int id) const { return GetDlgItem(m_hWnd, id); }

HWND CBrantovelDlg::Edit(Field field) const { return Control(FieldControl(field, ControlKind::kNumericEdit).id); }

HWND CBrantovelDlg::Spin(Field field) const { return Control(FieldControl(field, ControlKind::kUpDown).id); }

// Sets what the template cannot say: every step of an up-down is one, however long a key is held,
// and each edit takes only what its up-down's range allows.
void CBrantovelDlg::PrepareControls() {
  UDACCEL oneStep{0, 1};
  for (std::size_t field = 0; field < kFieldCount; ++field) {
    SendMessageW(Spin(static_cast<Field>(field)), UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&oneStep));
    KeepToRange(Edit(static_cast<Field>(field)), Spin(static_cast<Field>(field)));
  }
  SetWindowSubclass(Control(IDC_PERIOD), WheelGuard, kWheelGuardId, 0);
}

// The edit holds no more digits than the top of the range has.
void CBrantovelDlg::SetFieldRange(Field field, int maximum) {
  m_settingField = true;
  SendMessageW(Spin(field), UDM_SETRANGE32, 0, maximum);
  SendMessageW(Edit(field), EM_LIMITTEXT, std::to_wstring(maximum).size(), 0);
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

void CBrantovelDlg::SetWindowTitle(std::wstring_view title) { SetWindowTextW(m_hWnd, std::wstring(title).c_str()); }

// An edit left empty, or with leading zeros, showed other than the up-down's position, which is
// what the logic reads: once left, it shows that position. The value is the same, so its handler
// need not run again.
bool CBrantovelDlg::OnFieldNotification(WORD id, WORD code) {
  if (code == EN_CHANGE && m_showingServed) return true;
  const DialogControl* control = ControlWithId(id);
  if (code != EN_KILLFOCUS || control == nullptr || control->kind != ControlKind::kNumericEdit) return false;
  const std::wstring served = std::to_wstring(FieldValue(control->field));
  wchar_t shown[16] = L"";
  GetWindowTextW(Edit(control->field), shown, 16);
  if (served != shown) {
    m_showingServed = true;
    SetWindowTextW(Edit(control->field), served.c_str());
    m_showingServed = false;
  }
  return true;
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

// Shown, the controls take their place in the tab order; the buttons wait for EnableKickButtons to
// enable them. Hidden, they are disabled too, so that nothing reaches them.
void CBrantovelDlg::ShowShootoutControls(bool shown) {
  for (const DialogControl& control : kDialogControls) {
    if (!control.shootout) continue;
    const HWND window = Control(control.id);
    if (!shown || control.kind == ControlKind::kLabel) EnableWindow(window, shown);
    ShowWindow(window, shown ? SW_SHOW : SW_HIDE);
  }
}

// A disabled window loses the focus and leaves the keyboard nowhere, and a shoot-out button that stays
// enabled would take a repeated press (undoing the deciding kick, or recording a kick after the last
// undo): a button about to go grey first hands the focus to the first score, where Space and Enter
// change nothing, as after a period starts.
void CBrantovelDlg::EnableKickButtons(bool kicks, bool undo) {
  const auto enabled = [=](const DialogControl& control) { return control.id == IDC_UNDO_KICK ? undo : kicks; };
  const HWND focus = GetFocus();
  const DialogControl* focused =
      focus != nullptr && GetParent(focus) == m_hWnd ? ControlWithId(GetDlgCtrlID(focus)) : nullptr;
  if (focused != nullptr && IsShootoutButton(*focused) && !enabled(*focused)) FocusField(kScore1Field);
  for (const DialogControl& control : kDialogControls) {
    if (IsShootoutButton(control)) EnableWindow(Control(control.id), enabled(control));
  }
}

void CBrantovelDlg::SetStatusLine(std::string_view text) {
  SetWindowTextW(Control(IDC_STATUS_LINE), Utf16(text).c_str());
}

// The names come as UTF-8 and the statics take UTF-16.
void CBrantovelDlg::SetTeamNames(std::string_view first, std::string_view second) {
  SetWindowTextW(Control(IDC_TEAM1_NAME), Utf16(first).c_str());
  SetWindowTextW(Control(IDC_TEAM2_NAME), Utf16(second).c_str());
}

// The window's own queue carries the task; a window already gone refuses it and it is dropped here.
void CBrantovelDlg::PostToUiThread(std::function<void()> task) {
  auto owned = std::make_unique<std::function<void()>>(std::move(task));
  if (PostMessageW(m_hWnd, kPostedTaskMessage, 0, reinterpret_cast<LPARAM>(owned.get()))) owned.release();
}

}  // namespace velmarch::win32
