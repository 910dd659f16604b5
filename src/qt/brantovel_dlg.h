// The operator's dialog on Qt Widgets: the controls of the operator logic, which it owns and reports to.
#pragma once

#include <QDialog>
#include <QIcon>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dialog_template.h"
#include "dialog_units.h"
#include "local_time.h"
#include "match_state_source.h"
#include "operator_console.h"
#include "operator_view.h"
#include "yes_no_question.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace velmarch {

class CBrantovelDlg : public QDialog, public IOperatorView {
  Q_OBJECT

 public:
  static constexpr std::uint16_t kDefaultPort = OperatorConsole::kDefaultPort;

  // port is the first value of the port field; clock and ask stand in for the computer's clock and the operator.
  explicit CBrantovelDlg(std::uint16_t port = kDefaultPort, ClockSource clock = {},
                         YesNoQuestion ask = velmarch::AskYesNo);
  ~CBrantovelDlg() override;
  CBrantovelDlg(const CBrantovelDlg&) = delete;
  CBrantovelDlg& operator=(const CBrantovelDlg&) = delete;

  // The operator logic behind the controls, for listeners and a restored match before the dialog shows.
  OperatorConsole& Console();
  // The state report as the server serves it; any thread may ask (the server asks the console itself).
  std::string GetState();
  // The published state with the instant it was read at; any thread may ask.
  MatchSnapshot GetMatchSnapshot();
  // The port the server listens on, or 0 while it is stopped.
  std::uint16_t ServerPort() const;

  // Initialises the controls and starts the server just before the dialog first shows.
  void setVisible(bool visible) override;
  // Stops the server whenever the dialog ends, however it ends.
  void done(int result) override;

  // IOperatorView, each on the real widgets.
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
  void ShowShootoutControls(bool shown) override;
  void EnableKickButtons(bool kicks, bool undo) override;
  void SetStatusLine(std::string_view text) override;
  void SetTeamNames(std::string_view first, std::string_view second) override;
  void StartClockTimer(int intervalMs) override;
  std::optional<Field> FocusedField() const override;
  void FocusField(Field field) override;
  void PostToUiThread(std::function<void()> task) override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  void CreateControls();
  // Makes one control of the template; the numeric fields' up-downs only give their field its wrapping.
  void CreateControl(const DialogControl& control, const DialogUnits& units);
  // Passes the control's notification to the operator logic's handler that the template names.
  void ConnectHandler(const DialogControl& control, QWidget* widget);
  // Reports each change of a field's text that no setting of the program made as the operator's edit.
  void ConnectEditReport(Field field);
  void OnInitDialog();
  void OnAbout();

  const std::uint16_t m_firstPort;
  const YesNoQuestion m_ask;
  QIcon m_icon;
  bool m_opened = false;
  QCheckBox* m_runAtPortCheck = nullptr;
  QComboBox* m_periodCombo = nullptr;
  QLineEdit* m_clockEdit = nullptr;
  // The shoot-out's controls with their template rows; none where the format has no shoot-out.
  std::vector<std::pair<const DialogControl*, QWidget*>> m_shootoutControls;
  QLabel* m_statusLine = nullptr;
  // The names over the two score fields.
  std::array<QLabel*, 2> m_teamNameLabels{};
  // Each field is one spin box: its text is the edit, its value the up-down's position.
  std::array<QSpinBox*, kFieldCount> m_spin{};
  // True while the program sets a field's range or value: those changes are not the operator's.
  bool m_settingField = false;
  OperatorConsole m_console;
};

}  // namespace velmarch
