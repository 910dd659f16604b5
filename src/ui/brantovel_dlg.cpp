#include "brantovel_dlg.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimerEvent>

#include <algorithm>
#include <utility>

#include "about_box.h"
#include "app_icon.h"
#include "match_feed.h"
#include "overlay_page.h"

namespace velmarch {
namespace {

// Upper ends of the eight fields' ranges, in field order; every range starts at 0.
constexpr std::array<int, CBrantovelDlg::kFieldCount> kFieldMaximum{49999, 23, 59, 59, 9, 99, 999, 999};

}  // namespace

// A normal top-level window, not Qt::Dialog: X11 maps a dialog as transient, without a taskbar button.
CBrantovelDlg::CBrantovelDlg(std::uint16_t port, NowSource now, YesNoQuestion ask)
    : QDialog(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_firstPort(port),
      m_now(std::move(now)),
      m_ask(std::move(ask)),
      m_icon(AppIcon()) {
  setObjectName(QStringLiteral("IDD_MAIN"));
  setWindowTitle(QStringLiteral("Velmarch"));
  CreateControls();
  ConnectHandlers();
  m_server.SetFeed(this, MatchJson, VmixJson, OverlayPage());
}

// The server thread reads members through GetState, so it is joined before any of them goes.
CBrantovelDlg::~CBrantovelDlg() { m_server.Stop(); }

void CBrantovelDlg::setVisible(bool visible) {
  if (visible && !m_initialized) OnInitDialog();
  QDialog::setVisible(visible);
}

void CBrantovelDlg::done(int result) {
  OnDestroy();
  QDialog::done(result);
}

// Fills the controls without publishing anything, starts the clock and then the server.
void CBrantovelDlg::OnInitDialog() {
  auto* about = new QAction(QStringLiteral("&About Velmarch..."), this);
  about->setShortcut(QKeySequence(Qt::Key_F1));
  connect(about, &QAction::triggered, this, &CBrantovelDlg::OnAbout);
  addAction(about);
  setContextMenuPolicy(Qt::ActionsContextMenu);

  setWindowIcon(m_icon);
  m_periodCombo->addItems({QStringLiteral("No time"), QStringLiteral("Time 1"), QStringLiteral("Time 2")});
  m_periodCombo->setCurrentIndex(0);
  for (std::size_t field = 0; field < kFieldCount; ++field) m_spin[field]->setRange(0, kFieldMaximum[field]);
  // The start-time and score fields notify here; m_initialized is still false, so nothing is published.
  for (std::size_t field = kStartHourField; field < kFieldCount; ++field) m_spin[field]->setValue(0);
  m_spin[kPortField]->setValue(m_firstPort);
  m_runAtPortCheck->setChecked(true);
  m_initialized = true;
  startTimer(kClockIntervalMs);
  OnRunAtPort();
  m_periodCombo->setFocus();
}

// Starts the selected period at the moment the operator confirms it, or ends the running one.
void CBrantovelDlg::OnPeriodSelChange() {
  const int index = m_periodCombo->currentIndex();
  if (index >= 1 && m_ask(this, QStringLiteral("Start period now ?"), QStringLiteral("Velmarch"))) {
    m_period = index;
    // Read after the answer: the period starts when it is confirmed, not when it was selected.
    m_start = m_now();
    SetStartFields(m_start);
  } else {
    m_period = 0;
    m_periodCombo->setCurrentIndex(0);
  }
  PublishPeriodStart();
}

// Shows a start instant in the four start-time fields, each setting rebuilding the start from them.
void CBrantovelDlg::SetStartFields(LocalTicks start) {
  const CalendarFields fields = SplitLocalTicks(start).value_or(CalendarFields{});
  // Tenths round to the nearest with a half going down, so the last 49 ms of a second give 10.
  // The field ends at 9 and holds 9 then: the start lies 51 to 99 ms before the confirmation.
  const int tenths = std::min((fields.milliseconds + 49) / 100, 9);
  const std::array<std::pair<Field, int>, 4> settings{{{kStartHourField, fields.hour},
                                                       {kStartMinuteField, fields.minute},
                                                       {kStartSecondField, fields.second},
                                                       {kStartTenthsField, tenths}}};
  bool anyChanged = false;
  for (const auto& [field, value] : settings) {
    anyChanged = anyChanged || m_spin[field]->value() != value;
    m_spin[field]->setValue(value);
  }
  // A spin box set to the value it already holds stays silent; rebuild once so that the start
  // always ends up at the fields' tenth of a second, not at the raw millisecond of the clock.
  if (!anyChanged) OnStartTimeChange();
}

// Moves the start instant within its date to the time the four start-time fields show.
void CBrantovelDlg::OnStartTimeChange() {
  if (!m_initialized) return;
  CalendarFields fields = SplitLocalTicks(m_start).value_or(CalendarFields{});
  fields.hour = static_cast<std::uint16_t>(FieldValue(kStartHourField));
  fields.minute = static_cast<std::uint16_t>(FieldValue(kStartMinuteField));
  fields.second = static_cast<std::uint16_t>(FieldValue(kStartSecondField));
  fields.milliseconds = static_cast<std::uint16_t>(FieldValue(kStartTenthsField) * 100);
  m_start = ComposeLocalTicks(fields).value_or(m_start);
  PublishStart();
}

// Publishes both scores on every change of either score field.
void CBrantovelDlg::OnScoreChange() {
  if (!m_initialized) return;
  PublishScores(FieldValue(kScore1Field), FieldValue(kScore2Field));
}

// Announces the additional minutes the field shows.
void CBrantovelDlg::OnUpdateAdditionalTime() { PublishAdditionalMinutes(FieldValue(kAdditionalField)); }

// Recomputes the clock face from the working copy and the wall clock; any timer refreshes it.
void CBrantovelDlg::OnTimer(int /*timerId*/) {
  m_clockEdit->setText(QString::fromStdWString(ClockText(m_period, m_start, m_now())));
}

// Starts the server on the port field's value while the box is checked, and stops it otherwise.
void CBrantovelDlg::OnRunAtPort() {
  if (m_runAtPortCheck->isChecked() &&
      m_server.Start(this, static_cast<std::uint16_t>(FieldValue(kPortField)))) {
    m_spin[kPortField]->setEnabled(false);
    return;
  }
  m_spin[kPortField]->setEnabled(true);
  m_server.Stop();
}

// Shows the About box; the clock keeps running behind it.
void CBrantovelDlg::OnAbout() { ShowAboutBox(this, m_icon); }

// Ends and joins the server thread; after this nothing calls GetState any more.
void CBrantovelDlg::OnDestroy() { m_server.Stop(); }

// The position of a numeric field as it stands now.
int CBrantovelDlg::FieldValue(Field field) const { return m_spin[field]->value(); }

// Enter and Esc, which reach the dialog from every control that does not use them itself.
void CBrantovelDlg::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    // Enter presses the push button that has the focus and ends the dialog from anywhere else.
    if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
      button->click();
    } else {
      accept();
    }
    return;
  }
  QDialog::keyPressEvent(event);
}

// Every timer event refreshes the clock face, whichever timer sent it.
void CBrantovelDlg::timerEvent(QTimerEvent* event) {
  OnTimer(event->timerId());
  QDialog::timerEvent(event);
}

std::uint16_t CBrantovelDlg::ServerPort() const { return m_server.BoundPort(); }

// The publish operations store under the lock and wake the event streams after releasing it.
void CBrantovelDlg::PublishPeriodStart() {
  {
    std::lock_guard lock(m_stateMutex);
    m_state.period = m_period;
    m_state.start = m_start;
  }
  m_server.NotifyStateChanged();
}

void CBrantovelDlg::PublishStart() {
  {
    std::lock_guard lock(m_stateMutex);
    m_state.start = m_start;
  }
  m_server.NotifyStateChanged();
}

void CBrantovelDlg::PublishScores(std::int32_t first, std::int32_t second) {
  {
    std::lock_guard lock(m_stateMutex);
    m_state.score1 = first;
    m_state.score2 = second;
  }
  m_server.NotifyStateChanged();
}

void CBrantovelDlg::PublishAdditionalMinutes(std::int32_t minutes) {
  {
    std::lock_guard lock(m_stateMutex);
    m_state.additionalMinutes = minutes;
  }
  m_server.NotifyStateChanged();
}

std::string CBrantovelDlg::GetState() {
  MatchState snapshot;
  {
    std::lock_guard lock(m_stateMutex);
    snapshot = m_state;
  }
  // The clock is read outside the lock, and only when the report needs it.
  const LocalTicks now = snapshot.period != 0 ? m_now() : 0;
  return StateText(snapshot, now);
}

MatchSnapshot CBrantovelDlg::GetMatchSnapshot() {
  MatchSnapshot snapshot;
  {
    std::lock_guard lock(m_stateMutex);
    snapshot.state = m_state;
  }
  snapshot.now = m_now();
  return snapshot;
}

}  // namespace velmarch
