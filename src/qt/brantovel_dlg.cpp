#include "brantovel_dlg.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTimerEvent>

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "about_box.h"
#include "app_icon.h"
#include "window_placement.h"

namespace velmarch {
namespace {

// A view's wide text as Qt holds it.
QString ToQString(std::wstring_view text) {
  return QString::fromWCharArray(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// A normal top-level window, not Qt::Dialog: X11 maps a dialog as transient, without a taskbar button.
CBrantovelDlg::CBrantovelDlg(std::uint16_t port, ClockSource clock, YesNoQuestion ask)
    : QDialog(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_firstPort(port),
      m_ask(std::move(ask)),
      m_icon(AppIcon()),
      m_console(*this, std::move(clock)) {
  setObjectName(QStringLiteral("IDD_MAIN"));
  setWindowTitle(QString::fromLatin1(kDialogCaption.data(), static_cast<qsizetype>(kDialogCaption.size())));
  CreateControls();
}

// The console joins its server thread as it goes, before the widgets and before the state it reads.
CBrantovelDlg::~CBrantovelDlg() = default;

OperatorConsole& CBrantovelDlg::Console() { return m_console; }

void CBrantovelDlg::setVisible(bool visible) {
  if (visible && !m_opened) OnInitDialog();
  QDialog::setVisible(visible);
}

void CBrantovelDlg::done(int result) {
  m_console.OnDestroy();
  QDialog::done(result);
}

// The Qt side of the opening (place, About action, icon, period entries), then the operator logic's.
void CBrantovelDlg::OnInitDialog() {
  m_opened = true;
  // Centred on its screen: left to the window system it may open in the corner.
  PlaceCentred(*this, screen()->availableGeometry());
  auto* about = new QAction(QStringLiteral("&About Velmarch..."), this);
  about->setShortcut(QKeySequence(Qt::Key_F1));
  connect(about, &QAction::triggered, this, &CBrantovelDlg::OnAbout);
  addAction(about);
  setContextMenuPolicy(Qt::ActionsContextMenu);

  setWindowIcon(m_icon);
  for (const std::wstring& name : PeriodEntries()) m_periodCombo->addItem(ToQString(name));
  m_console.OnInitDialog(m_firstPort);
  m_periodCombo->setFocus();
}

// Shows the About box; the clock keeps running behind it.
void CBrantovelDlg::OnAbout() { ShowAboutBox(this, m_icon); }

// Enter and Esc, which reach the dialog from every control that does not use them itself. Neither
// ends the dialog: typing a score and pressing Enter, or one Esc, would take the feed off air.
void CBrantovelDlg::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    // Enter presses the push button that has the focus, once per press as Space does (a held Enter
    // must not record kick after kick), and does nothing anywhere else.
    auto* button = qobject_cast<QPushButton*>(focusWidget());
    if (button != nullptr && !event->isAutoRepeat()) button->click();
    event->accept();
    return;
  }
  if (event->matches(QKeySequence::Cancel)) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

// Every timer event refreshes the clock face, whichever timer sent it.
void CBrantovelDlg::timerEvent(QTimerEvent* event) {
  m_console.OnTimer();
  QDialog::timerEvent(event);
}

std::string CBrantovelDlg::GetState() { return m_console.GetState(); }

MatchSnapshot CBrantovelDlg::GetMatchSnapshot() { return m_console.GetMatchSnapshot(); }

std::uint16_t CBrantovelDlg::ServerPort() const { return m_console.ServerPort(); }

void CBrantovelDlg::SetFieldRange(Field field, int maximum) {
  m_settingField = true;
  m_spin[field]->setRange(0, maximum);
  m_settingField = false;
}

int CBrantovelDlg::FieldValue(Field field) const { return m_spin[field]->value(); }

// QSpinBox::setValue emits textChanged before it returns, so the handler runs inside this call. A
// value beyond the range stops at its end, as with the up-down: a wrapping spin box would wrap it.
void CBrantovelDlg::SetFieldValue(Field field, int value) {
  QSpinBox* spin = m_spin[field];
  m_settingField = true;
  spin->setValue(std::clamp(value, spin->minimum(), spin->maximum()));
  m_settingField = false;
}

int CBrantovelDlg::PeriodSelection() const { return m_periodCombo->currentIndex(); }

// Only activated is connected, which a programmatic selection does not emit.
void CBrantovelDlg::SetPeriodSelection(int index) { m_periodCombo->setCurrentIndex(index); }

bool CBrantovelDlg::AskYesNo(std::wstring_view text, std::wstring_view caption) {
  return m_ask(this, ToQString(text), ToQString(caption));
}

void CBrantovelDlg::SetClockText(std::wstring_view text) { m_clockEdit->setText(ToQString(text)); }

bool CBrantovelDlg::RunAtPortChecked() const { return m_runAtPortCheck->isChecked(); }

// Only clicked is connected, which setChecked does not emit.
void CBrantovelDlg::SetRunAtPortChecked(bool checked) { m_runAtPortCheck->setChecked(checked); }

void CBrantovelDlg::EnablePortField(bool enabled) { m_spin[kPortField]->setEnabled(enabled); }

void CBrantovelDlg::SetWindowTitle(std::wstring_view title) { setWindowTitle(ToQString(title)); }

// Hidden controls are out of the tab order too.
void CBrantovelDlg::ShowShootoutControls(bool shown) {
  for (const auto& [control, widget] : m_shootoutControls) widget->setVisible(shown);
}

// A focused button that goes grey would hand the focus on along the tab order, to the "Run at port"
// box where one Space stops the feed, and a shoot-out button that stays enabled would take a repeated
// press (undoing the deciding kick, or recording a kick after the last undo): the focus goes to the
// first score instead, where Space and Enter change nothing, as after a period starts.
void CBrantovelDlg::EnableKickButtons(bool kicks, bool undo) {
  const DialogControl& undoButton = ControlNamed("IDC_UNDO_KICK");
  const auto enabled = [&](const DialogControl* control) { return control == &undoButton ? undo : kicks; };
  const bool focusLeaves = std::ranges::any_of(m_shootoutControls, [&](const auto& shootoutControl) {
    const auto& [control, widget] = shootoutControl;
    return control->kind == ControlKind::kPushButton && !enabled(control) && widget == focusWidget();
  });
  if (focusLeaves) FocusField(kScore1Field);
  for (const auto& [control, widget] : m_shootoutControls) {
    if (control->kind == ControlKind::kPushButton) widget->setEnabled(enabled(control));
  }
}

void CBrantovelDlg::SetStatusLine(std::string_view text) {
  m_statusLine->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

// A name too long for its place ends in an ellipsis rather than in the middle of a letter.
void CBrantovelDlg::SetTeamNames(std::string_view first, std::string_view second) {
  const std::array<std::string_view, 2> names{first, second};
  for (std::size_t team = 0; team < names.size(); ++team) {
    QLabel* label = m_teamNameLabels.at(team);
    const QString name = QString::fromUtf8(names.at(team).data(), static_cast<qsizetype>(names.at(team).size()));
    label->setText(label->fontMetrics().elidedText(name, Qt::ElideRight, label->width()));
  }
}

void CBrantovelDlg::StartClockTimer(int intervalMs) { startTimer(intervalMs); }

// The dialog's focus widget is the field's own line edit or the spin box itself.
std::optional<Field> CBrantovelDlg::FocusedField() const {
  QWidget* focus = focusWidget();
  if (focus == nullptr) return std::nullopt;
  for (std::size_t field = 0; field < kFieldCount; ++field) {
    if (m_spin[field] == focus || m_spin[field]->isAncestorOf(focus)) return static_cast<Field>(field);
  }
  return std::nullopt;
}

void CBrantovelDlg::FocusField(Field field) { m_spin[field]->setFocus(Qt::TabFocusReason); }

// A queued call with the dialog as its context: Qt drops it if the dialog has gone by then.
void CBrantovelDlg::PostToUiThread(std::function<void()> task) {
  QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
}

}  // namespace velmarch
