// The operator's dialog: period, start time, clock face, scores, additional minutes and the server switch.
#pragma once

#include <QDialog>
#include <QIcon>

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

#include "local_time.h"
#include "match_clock.h"
#include "match_state.h"
#include "match_state_source.h"
#include "remote_control_callback.h"
#include "yes_no_question.h"
#include "zq_web_server.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace velmarch {

class CBrantovelDlg : public QDialog, public IZqRemoteControlCallback, public IMatchStateSource {
  Q_OBJECT

 public:
  static constexpr std::uint16_t kDefaultPort = 8182;
  static constexpr int kClockIntervalMs = 200;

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

  // port is the first value of the port field; now and ask stand in for the clock and the operator.
  explicit CBrantovelDlg(std::uint16_t port = kDefaultPort, NowSource now = ReadLocalNow,
                         YesNoQuestion ask = AskYesNo);
  ~CBrantovelDlg() override;
  CBrantovelDlg(const CBrantovelDlg&) = delete;
  CBrantovelDlg& operator=(const CBrantovelDlg&) = delete;

  // The state report; runs on the server thread.
  std::string GetState() override;
  // The published state with the instant it was read at; runs on the server thread.
  MatchSnapshot GetMatchSnapshot() override;
  // The port the server listens on, or 0 while it is stopped.
  std::uint16_t ServerPort() const;

  // Initialises the controls and starts the server just before the dialog first shows.
  void setVisible(bool visible) override;
  // Stops the server whenever the dialog ends, however it ends.
  void done(int result) override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  void CreateControls();
  void ConnectHandlers();
  void OnInitDialog();
  void OnPeriodSelChange();
  void OnStartTimeChange();
  void OnScoreChange();
  void OnUpdateAdditionalTime();
  void OnTimer(int timerId);
  void OnRunAtPort();
  void OnAbout();
  void OnDestroy();
  void SetStartFields(LocalTicks start);
  int FieldValue(Field field) const;

  // Each stores its fields into m_state under m_stateMutex, for the server thread to read.
  void PublishPeriodStart();
  void PublishStart();
  void PublishScores(std::int32_t first, std::int32_t second);
  void PublishAdditionalMinutes(std::int32_t minutes);

  const std::uint16_t m_firstPort;
  const NowSource m_now;
  const YesNoQuestion m_ask;
  QIcon m_icon;
  QCheckBox* m_runAtPortCheck = nullptr;
  QComboBox* m_periodCombo = nullptr;
  QLineEdit* m_clockEdit = nullptr;
  // Each field is one spin box: its text is the edit, its value the up-down's position.
  std::array<QSpinBox*, kFieldCount> m_spin{};
  ZqWebServer m_server;
  bool m_initialized = false;
  Period m_period = 0;
  LocalTicks m_start = 0;
  std::mutex m_stateMutex;
  MatchState m_state;
};

}  // namespace velmarch
