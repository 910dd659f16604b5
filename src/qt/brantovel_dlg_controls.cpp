// The dialog's controls made from the template's description, and their signals bound to the handlers.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "brantovel_dlg.h"
#include "drop_down_list.h"
#include "numeric_field.h"

namespace velmarch {
namespace {

// A template text as Qt holds it.
QString TextOf(const DialogControl& control) {
  return QString::fromUtf8(control.text.data(), static_cast<qsizetype>(control.text.size()));
}

// A static text of the template.
QLabel* MakeLabel(const DialogControl& control, QWidget* dialog) {
  auto* label = new QLabel(TextOf(control), dialog);
  label->setTextFormat(Qt::PlainText);
  const Qt::Alignment side = control.kind == ControlKind::kRightLabel ? Qt::AlignRight : Qt::AlignLeft;
  label->setAlignment(side | Qt::AlignVCenter);
  return label;
}

// Whether a control is a static text, whose width the font's unit must fit.
bool IsLabel(const DialogControl& control) {
  return control.kind == ControlKind::kLabel || control.kind == ControlKind::kRightLabel;
}

// Whether the active format has a control: the shoot-out's exist only where it has one, so that
// without a shoot-out the dialog is the one it always was.
bool IsInFormat(const DialogControl& control) { return !control.shootout || ActiveFormat().HasPenalties(); }

}  // namespace

// Creates the controls in template order, which makes it the tab order too.
void CBrantovelDlg::CreateControls() {
  DialogUnits units(font());
  for (const DialogControl& control : kDialogControls) {
    if (IsLabel(control) && IsInFormat(control)) units.FitText(TextOf(control), control.rect.width);
  }
  resize(units.Size(kDialogWidth, kDialogHeight));
  for (const DialogControl& control : kDialogControls) {
    if (IsInFormat(control)) CreateControl(control, units);
  }
}

void CBrantovelDlg::CreateControl(const DialogControl& control, const DialogUnits& units) {
  const DialogRect& r = control.rect;
  QWidget* widget = nullptr;
  switch (control.kind) {
    case ControlKind::kDropDownList:
      widget = m_periodCombo = new DropDownList(this);
      break;
    case ControlKind::kLabel:
    case ControlKind::kRightLabel:
      widget = MakeLabel(control, this);
      // The statics the operator logic writes: the line under the scores and the team names.
      if (control.name == "IDC_STATUS_LINE") m_statusLine = static_cast<QLabel*>(widget);
      if (control.name == "IDC_TEAM1_NAME") m_teamNameLabels[0] = static_cast<QLabel*>(widget);
      if (control.name == "IDC_TEAM2_NAME") m_teamNameLabels[1] = static_cast<QLabel*>(widget);
      break;
    case ControlKind::kGroupBox:
      widget = new QGroupBox(TextOf(control), this);
      // A frame only: beneath every control, so that it never takes a click meant for one.
      widget->lower();
      break;
    case ControlKind::kReadOnlyEdit:
      widget = m_clockEdit = new QLineEdit(this);
      m_clockEdit->setReadOnly(true);
      break;
    case ControlKind::kNumericEdit:
      widget = m_spin[control.field] = new NumericField(this);
      break;
    case ControlKind::kUpDown:
      // The spin box made for the edit has the arrows itself, placed at its right edge as the buddy's are.
      m_spin[control.field]->setWrapping(control.wraps);
      return;
    case ControlKind::kPushButton: {
      auto* button = new QPushButton(TextOf(control), this);
      // Not a default button: Enter presses it only while it has the focus, and does nothing elsewhere.
      button->setAutoDefault(false);
      widget = button;
      break;
    }
    case ControlKind::kCheckBox:
      widget = m_runAtPortCheck = new QCheckBox(TextOf(control), this);
      break;
  }
  // Tests find a control by its identifier.
  widget->setObjectName(QString::fromLatin1(control.name.data(), static_cast<qsizetype>(control.name.size())));
  widget->setGeometry(units.Rect(r.x, r.y, r.width, r.height));
  // The template height of the period box includes its drop-down list; the closed box takes its natural height.
  if (control.kind == ControlKind::kDropDownList) widget->resize(widget->width(), widget->sizeHint().height());
  ConnectHandler(control, widget);
  if (control.kind == ControlKind::kNumericEdit) ConnectEditReport(control.field);
  if (control.shootout) m_shootoutControls.emplace_back(&control, widget);
}

// Connected after the field's handler, so that the edit is reported once the handler has run.
void CBrantovelDlg::ConnectEditReport(Field field) {
  connect(m_spin[field], &QSpinBox::textChanged, this, [this, field] {
    if (!m_settingField) m_console.OnFieldEdited(field);
  });
}

// Only the user's actions notify: programmatic selection (activated) and checking (clicked) raise nothing.
void CBrantovelDlg::ConnectHandler(const DialogControl& control, QWidget* widget) {
  if (control.handler == nullptr) return;
  const auto notify = [this, handler = control.handler] { (m_console.*handler)(); };
  switch (NotificationOf(control.kind)) {
    case Notification::kSelectionChanged:
      connect(static_cast<QComboBox*>(widget), &QComboBox::activated, this, notify);
      break;
    case Notification::kTextChanged:
      connect(static_cast<QSpinBox*>(widget), &QSpinBox::textChanged, this, notify);
      break;
    case Notification::kClicked:
      connect(static_cast<QAbstractButton*>(widget), &QAbstractButton::clicked, this, notify);
      break;
    case Notification::kNone:
      break;
  }
}

}  // namespace velmarch
