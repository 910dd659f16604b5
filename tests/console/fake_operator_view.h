// A front end without a toolkit: the dialog's controls held as plain values, notifying the operator
// logic the way the real controls do, and operator actions to drive it.
#pragma once

#include <algorithm>
#include <array>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialog_template.h"
#include "operator_console.h"
#include "operator_view.h"

namespace velmarch::test {

class FakeOperatorView : public IOperatorView {
 public:
  // One question as the operator saw it.
  struct Question {
    std::wstring text;
    std::wstring caption;
  };

  // The logic the controls notify; set before OnInitDialog.
  void Connect(OperatorConsole& console) { m_console = &console; }

  void SetFieldRange(Field field, int maximum) override { maximums[field] = maximum; }
  // An empty field reports 0, as an up-down over an empty edit does.
  int FieldValue(Field field) const override { return texts[field].value_or(0); }
  // Clamps to the range like an up-down; a change of the shown number notifies before returning.
  void SetFieldValue(Field field, int value) override {
    settings.push_back(field);
    Show(field, std::clamp(value, 0, maximums[field].value_or(0)));
    if (whileSetting) whileSetting();
  }
  int PeriodSelection() const override { return selection; }
  void SetPeriodSelection(int index) override { selection = index; }
  bool AskYesNo(std::wstring_view text, std::wstring_view caption) override {
    questions.push_back({std::wstring(text), std::wstring(caption)});
    if (whileAsked) whileAsked();
    return answer;
  }
  void SetClockText(std::wstring_view text) override { clockText = text; }
  bool RunAtPortChecked() const override { return runAtPortChecked; }
  void SetRunAtPortChecked(bool checked) override { runAtPortChecked = checked; }
  void EnablePortField(bool enabled) override { portFieldEnabled = enabled; }
  void SetWindowTitle(std::wstring_view title) override { windowTitle = title; }
  void ShowShootoutControls(bool shown) override { shootoutShown = shown; }
  void EnableKickButtons(bool kicks, bool undo) override {
    kicksEnabled = kicks;
    undoEnabled = undo;
  }
  void SetStatusLine(std::string_view text) override { statusLine = text; }
  void SetTeamNames(std::string_view first, std::string_view second) override {
    teamNames = {std::string(first), std::string(second)};
  }
  void StartClockTimer(int intervalMs) override { timerIntervalMs = intervalMs; }
  std::optional<Field> FocusedField() const override { return focused; }
  void FocusField(Field field) override { focused = field; }
  // Queued until the test runs them, as a UI thread's queue holds them until its loop turns.
  void PostToUiThread(std::function<void()> task) override {
    std::lock_guard lock(m_postedMutex);
    m_posted.push_back(std::move(task));
  }

  // The operator selects a period-box entry.
  void Choose(int index) {
    selection = index;
    Notify(ControlNamed("IDC_PERIOD"));
  }
  // The operator types a number into a field; unlike a setting it needs no range. The focus is
  // the test's to give (FocusField), so a field typed in without it stays free for remote commands.
  void Type(Field field, int value) {
    Show(field, value);
    Edited(field);
  }
  // The operator selects a field's whole text and types keys over it, '\b' erasing: a key is
  // refused when the text would hold anything but digits, more of them than the top of the range
  // has, or a number beyond it. An emptied field serves 0, as an up-down reads an empty buddy.
  void TypeKeys(Field field, std::string_view keys) {
    std::string text = Shown(field);
    bool selected = true;
    for (const char key : keys) {
      std::string next = selected ? "" : text;
      if (key == '\b') {
        if (!next.empty()) next.pop_back();
      } else {
        next += key;
      }
      if (!Accepts(field, next)) continue;
      text = next;
      selected = false;
      edited[field] = text;
      Show(field, text.empty() ? 0 : std::stoi(text));
      Edited(field);
    }
  }
  // The field loses the focus and shows the value it serves.
  void Leave(Field field) { edited[field].reset(); }
  // The field's text: as typed while it is being edited, the value it serves otherwise.
  std::string Shown(Field field) const {
    if (edited[field]) return *edited[field];
    return texts[field] ? std::to_string(*texts[field]) : std::string();
  }
  // The operator steps a field one up or down with its arrows: it stops at the ends of its range
  // or wraps round, as the template says.
  void Step(Field field, int direction) {
    const int top = maximums[field].value_or(0);
    const int next = FieldValue(field) + direction;
    const int wrapped = next < 0 ? top : next > top ? 0 : next;
    Show(field, FieldWraps(field) ? wrapped : std::clamp(next, 0, top));
    Edited(field);
  }
  // The operator clicks "Run at port:", which toggles before it notifies.
  void ClickRunAtPort() {
    runAtPortChecked = !runAtPortChecked;
    Notify(ControlNamed("IDC_RUN_AT_PORT"));
  }
  void ClickUpdateAdditional() { Notify(ControlNamed("IDC_UPDATE_ADDITIONAL")); }
  // The operator clicks a shoot-out button by its name ("IDC_KICK1_SCORED", "IDC_UNDO_KICK"); a
  // hidden or disabled button takes no click.
  void ClickShootout(std::string_view name) {
    const bool undo = name == "IDC_UNDO_KICK";
    if (shootoutShown.value_or(false) && (undo ? undoEnabled : kicksEnabled)) Notify(ControlNamed(name));
  }
  // One tick of the clock timer.
  void Tick() { m_console->OnTimer(); }
  // Runs what other threads posted so far, in order; how many ran.
  std::size_t RunPosted() {
    std::vector<std::function<void()>> tasks;
    {
      std::lock_guard lock(m_postedMutex);
      tasks.swap(m_posted);
    }
    for (const auto& task : tasks) task();
    return tasks.size();
  }

  // What the controls hold; a field's text is empty until first set.
  std::array<std::optional<int>, kFieldCount> texts{};
  std::array<std::optional<int>, kFieldCount> maximums{};
  // A field's text while the operator edits it, until the field is left.
  std::array<std::optional<std::string>, kFieldCount> edited{};
  int selection = -1;
  std::optional<Field> focused;
  std::wstring clockText;
  bool runAtPortChecked = false;
  bool portFieldEnabled = true;
  // The template's caption until the logic sets another.
  std::wstring windowTitle = L"Velmarch";
  std::optional<int> timerIntervalMs;
  // The shoot-out's controls: shown or not (unset until the logic says), the buttons' states, the text.
  std::optional<bool> shootoutShown;
  bool kicksEnabled = true;
  bool undoEnabled = true;
  std::string statusLine;
  // The names above the score fields, as last set.
  std::array<std::string, 2> teamNames;
  // Every field setting in order, and every change notification the fields sent.
  std::vector<Field> settings;
  int notifications = 0;
  // The questions asked, the answer given to each, and what happens while one is open.
  std::vector<Question> questions;
  bool answer = true;
  std::function<void()> whileAsked;
  // Runs after each field setting, once its handler has run.
  std::function<void()> whileSetting;

 private:
  // Whether a field takes this text: digits only, no more than its top has, and within its range.
  bool Accepts(Field field, const std::string& text) const {
    return FieldTextFits(std::string_view(text), maximums[field].value_or(0));
  }

  // Changes the shown number and sends the field's change notification, if it has one.
  void Show(Field field, int value) {
    if (texts[field] == value) return;
    texts[field] = value;
    ++notifications;
    Notify(FieldControl(field, ControlKind::kNumericEdit));
  }

  // Reports an edit by the operator, as the real views do after the field's handler.
  void Edited(Field field) {
    if (m_console != nullptr) m_console->OnFieldEdited(field);
  }

  // Passes a control's notification to the handler the template names for it, if any.
  void Notify(const DialogControl& control) {
    if (m_console != nullptr && control.handler != nullptr) (m_console->*control.handler)();
  }

  OperatorConsole* m_console = nullptr;
  std::mutex m_postedMutex;
  std::vector<std::function<void()>> m_posted;
};

}  // namespace velmarch::test
