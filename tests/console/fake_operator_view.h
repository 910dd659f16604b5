// A front end without a toolkit: the dialog's controls held as plain values, notifying the operator
// logic the way the real controls do, and operator actions to drive it.
#pragma once

#include <algorithm>
#include <array>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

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
  void StartClockTimer(int intervalMs) override { timerIntervalMs = intervalMs; }
  // Queued until the test runs them, as a UI thread's queue holds them until its loop turns.
  void PostToUiThread(std::function<void()> task) override {
    std::lock_guard lock(m_postedMutex);
    m_posted.push_back(std::move(task));
  }

  // The operator selects a period-box entry.
  void Choose(int index) {
    selection = index;
    m_console->OnPeriodSelChange();
  }
  // The operator types a number into a field; unlike a setting it needs no range.
  void Type(Field field, int value) { Show(field, value); }
  // The operator clicks "Run at port:", which toggles before it notifies.
  void ClickRunAtPort() {
    runAtPortChecked = !runAtPortChecked;
    m_console->OnRunAtPort();
  }
  void ClickUpdateAdditional() { m_console->OnUpdateAdditionalTime(); }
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
  int selection = -1;
  std::wstring clockText;
  bool runAtPortChecked = false;
  bool portFieldEnabled = true;
  std::optional<int> timerIntervalMs;
  // Every field setting in order, and every change notification the fields sent.
  std::vector<Field> settings;
  int notifications = 0;
  // The questions asked, the answer given to each, and what happens while one is open.
  std::vector<Question> questions;
  bool answer = true;
  std::function<void()> whileAsked;

 private:
  // Changes the shown number and sends the field's change notification, if it has one.
  void Show(Field field, int value) {
    if (texts[field] == value) return;
    texts[field] = value;
    ++notifications;
    if (m_console == nullptr) return;
    if (field >= kStartHourField && field <= kStartTenthsField) m_console->OnStartTimeChange();
    if (field == kScore1Field || field == kScore2Field) m_console->OnScoreChange();
  }

  OperatorConsole* m_console = nullptr;
  std::mutex m_postedMutex;
  std::vector<std::function<void()>> m_posted;
};

}  // namespace velmarch::test
