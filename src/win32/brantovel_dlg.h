// The operator's dialog on Win32: the IDD_MAIN template's controls as the operator logic's view.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "dialog_template.h"
#include "operator_console.h"
#include "operator_view.h"
#include "period_box_settling.h"

namespace velmarch::win32 {

class CBrantovelDlg final : public IOperatorView {
 public:
  static constexpr UINT_PTR kClockTimerId = 101;
  // A task posted by PostToUiThread; its lParam owns a heap std::function<void()>. (WM_APP + 1 is the
  // period box's.)
  static constexpr UINT kPostedTaskMessage = WM_APP + 2;

  // firstPort is the port field's first value; the icon comes from the program's own resources;
  // clock stands in for the computer's clock and time zone.
  explicit CBrantovelDlg(std::uint16_t firstPort = OperatorConsole::kDefaultPort, ClockSource clock = {});
  CBrantovelDlg(const CBrantovelDlg&) = delete;
  CBrantovelDlg& operator=(const CBrantovelDlg&) = delete;

  // Runs the dialog modally; returns once it has ended and its window is gone.
  INT_PTR DoModal();
  // Opens the dialog without a loop of its own (the caller's serves it) and returns its window, or
  // null; the caller ends it with DestroyWindow.
  HWND Create();
  // The operator logic behind the dialog, for what start-up connects to it before the dialog opens.
  OperatorConsole& Console() { return m_console; }

  void SetFieldRange(Field field, int maximum) override;
  int FieldValue(Field field) const override;
  void SetFieldValue(Field field, int value) override;
  int PeriodSelection() const override;
  void SetPeriodSelection(int index) override;
  bool AskYesNo(std::wstring_view text, std::wstring_view caption) override;
  void SetClockText(std::wstring_view text) override;
  bool RunAtPortChecked() const override;
  void SetRunAtPortChecked(bool checked) override;
  void EnablePortField(bool enabled) override;
  void SetWindowTitle(std::wstring_view title) override;
  void StartClockTimer(int intervalMs) override;
  std::optional<Field> FocusedField() const override;
  void FocusField(Field field) override;
  void PostToUiThread(std::function<void()> task) override;
  void ShowShootoutControls(bool shown) override;
  void EnableKickButtons(bool kicks, bool undo) override;
  void SetStatusLine(std::string_view text) override;
  void SetTeamNames(std::string_view first, std::string_view second) override;

 private:
  static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  BOOL OnInitDialog();
  void AppendAboutItem();
  void PrepareControls();
  bool OnSysCommand(WPARAM command);
  bool OnPaint();
  bool OnCommand(WORD id, WORD code);
  // Reports a change of a field's text that no setting of the program made as the operator's edit.
  void ReportEdit(const DialogControl& control, WORD code);
  void RunPostedTask(LPARAM task);
  // A numeric edit's notifications that are the view's own: once the field is left it shows the
  // position it serves, and that rewriting notifies nobody. True when the notification is taken.
  bool OnFieldNotification(WORD id, WORD code);
  void OnPeriodSettled();
  HWND Control(int id) const;
  HWND Edit(Field field) const;
  HWND Spin(Field field) const;

  const std::uint16_t m_firstPort;
  const HINSTANCE m_instance;
  const HICON m_hIcon;
  HWND m_hWnd = nullptr;
  PeriodBoxSettling m_periodBox;
  // True while the program sets a field's range or value: those changes are not the operator's.
  bool m_settingField = false;
  // True while a left field is rewritten with its position, which changes no value.
  bool m_showingServed = false;
  // Last, so that it goes first: its destructor stops the server while the view is still whole.
  OperatorConsole m_console;
};

}  // namespace velmarch::win32
