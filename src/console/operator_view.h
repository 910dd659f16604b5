// What the operator logic asks of a front end: the dialog's controls, read and set, and its question box.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

namespace velmarch {

// The eight numeric fields, in the order the dialog sets their ranges and first values.
enum Field : std::size_t {
  kPortField,
  kStartHourField,
  kStartMinuteField,
  kStartSecondField,
  kStartTenthsField,
  kAdditionalField,
  kScore1Field,
  kScore2Field,
  kFieldCount
};

// Implemented once per toolkit; every call comes on the UI thread.
class IOperatorView {
 public:
  virtual ~IOperatorView() = default;

  // Gives a field the range 0..maximum; wrapping is the view's own (it follows kDialogControls).
  virtual void SetFieldRange(Field field, int maximum) = 0;
  // The position of a field's up-down, as the control reports it.
  virtual int FieldValue(Field field) const = 0;
  // Sets a field's position; when that changes its text, the field's change handler has run in the
  // operator logic before this returns, as UDM_SETPOS32 does with EN_CHANGE.
  virtual void SetFieldValue(Field field, int value) = 0;
  // The selected entry of the period box, which is its Period: 0 "No time", 1 "Time 1", ... up to
  // the active format's last period ("Penalties" where it has a shoot-out).
  virtual int PeriodSelection() const = 0;
  // Selects an entry without notifying anyone, as CB_SETCURSEL does.
  virtual void SetPeriodSelection(int index) = 0;
  // The modal yes/no question owned by the dialog; true for Yes.
  virtual bool AskYesNo(std::wstring_view text, std::wstring_view caption) = 0;
  // Replaces the clock field's text.
  virtual void SetClockText(std::wstring_view text) = 0;
  virtual bool RunAtPortChecked() const = 0;
  // Checks or unchecks the box without notifying anyone, as BM_SETCHECK does.
  virtual void SetRunAtPortChecked(bool checked) = 0;
  // Enables or disables the port field together with its up-down.
  virtual void EnablePortField(bool enabled) = 0;
  // Replaces the window's title, where the operator sees the program's conditions without a click.
  virtual void SetWindowTitle(std::wstring_view title) = 0;
  // Shows the shoot-out's controls (the four kick buttons and the undo button) or
  // keeps them out of sight and out of the tab order; the dialog's opening asks once.
  virtual void ShowShootoutControls(bool shown) = 0;
  // Enables or disables the four kick buttons together, and the undo button; a disabled button
  // takes no click and no focus.
  virtual void EnableKickButtons(bool kicks, bool undo) = 0;
  // Replaces the line under the scores ("Next kick: Team 1", "Half-time: 14:32 to Time 2", "Full
  // time", or empty): UTF-8, shown as given (no character is markup or a mnemonic).
  virtual void SetStatusLine(std::string_view text) = 0;
  // Replaces the team names above the two score fields: UTF-8 as the teams hold them, shown as
  // given (no character is markup or a mnemonic), empty for a team without one.
  virtual void SetTeamNames(std::string_view first, std::string_view second) = 0;
  // Starts the repeating clock timer; each tick reaches OperatorConsole::OnTimer.
  virtual void StartClockTimer(int intervalMs) = 0;
  // The numeric field that holds the keyboard focus, if any does.
  virtual std::optional<Field> FocusedField() const = 0;
  // Moves the keyboard focus to a numeric field, as the Tab key would.
  virtual void FocusField(Field field) = 0;
  // The view reports each change of a field's text that the operator made (a key, a paste, a step)
  // to OperatorConsole::OnFieldEdited, after the field's own handler; settings made through
  // SetFieldValue or SetFieldRange are not reported.
  // The one call that may come from any thread: runs task on the UI thread once the current
  // handler has returned (a queued call, a posted message). Tasks still queued when the view goes
  // are dropped.
  virtual void PostToUiThread(std::function<void()> task) = 0;
};

}  // namespace velmarch
