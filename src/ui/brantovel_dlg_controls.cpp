// The dialog's controls at their template places, and the binding of their signals to the handlers.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "brantovel_dlg.h"
#include "dialog_units.h"
#include "drop_down_list.h"
#include "numeric_field.h"

namespace velmarch {
namespace {

// The client area of the main template, in dialog units.
constexpr int kTemplateWidth = 273;
constexpr int kTemplateHeight = 145;

// A static text of the template: never addressed, never focused, so it may be made in any order.
struct StaticText {
  const char* text;
  int x, y, width, height;
  Qt::Alignment alignment;
};

constexpr StaticText kStaticTexts[] = {
    {"Time:", 166, 9, 18, 8, Qt::AlignLeft},          {"Hour:", 11, 35, 19, 8, Qt::AlignLeft},
    {"Min:", 79, 36, 14, 8, Qt::AlignLeft},           {"Sec:", 141, 36, 15, 8, Qt::AlignLeft},
    {"Tens:", 203, 36, 19, 8, Qt::AlignLeft},         {"Additional time:", 7, 68, 50, 8, Qt::AlignLeft},
    {"Score", 122, 99, 19, 8, Qt::AlignRight},
};

// A numeric field with a name tests can find.
QSpinBox* AddField(QWidget* dialog, const QString& name, QRect rect, bool wraps) {
  auto* field = new NumericField(dialog);
  field->setObjectName(name);
  field->setWrapping(wraps);
  field->setGeometry(rect);
  return field;
}

}  // namespace

// Creates the controls; the focusable ones in template order, which is also the tab order.
void CBrantovelDlg::CreateControls() {
  DialogUnits units(font());
  for (const StaticText& label : kStaticTexts) units.FitText(QString::fromLatin1(label.text), label.width);
  resize(units.Size(kTemplateWidth, kTemplateHeight));

  auto* group = new QGroupBox(QStringLiteral("Start Time"), this);
  group->setGeometry(units.Rect(7, 21, 259, 38));
  for (const StaticText& text : kStaticTexts) {
    auto* label = new QLabel(QString::fromLatin1(text.text), this);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(text.alignment | Qt::AlignVCenter);
    label->setGeometry(units.Rect(text.x, text.y, text.width, text.height));
  }

  m_periodCombo = new DropDownList(this);
  m_periodCombo->setObjectName(QStringLiteral("IDC_PERIOD"));
  // The template height includes the drop-down list; the closed box takes its natural height.
  const QRect periodRect = units.Rect(7, 7, 92, 30);
  m_periodCombo->setGeometry(periodRect.x(), periodRect.y(), periodRect.width(), m_periodCombo->sizeHint().height());
  m_clockEdit = new QLineEdit(this);
  m_clockEdit->setObjectName(QStringLiteral("IDC_CLOCK"));
  m_clockEdit->setReadOnly(true);
  m_clockEdit->setGeometry(units.Rect(186, 7, 80, 14));

  m_spin[kStartHourField] = AddField(this, QStringLiteral("IDC_START_HOUR"), units.Rect(32, 33, 36, 14), false);
  m_spin[kStartMinuteField] = AddField(this, QStringLiteral("IDC_START_MIN"), units.Rect(95, 33, 36, 14), true);
  m_spin[kStartSecondField] = AddField(this, QStringLiteral("IDC_START_SEC"), units.Rect(157, 33, 36, 14), true);
  m_spin[kStartTenthsField] = AddField(this, QStringLiteral("IDC_START_TENTHS"), units.Rect(223, 33, 36, 14), true);
  m_spin[kAdditionalField] = AddField(this, QStringLiteral("IDC_ADDITIONAL"), units.Rect(60, 65, 36, 14), false);
  auto* update = new QPushButton(QStringLiteral("Update addition time"), this);
  update->setObjectName(QStringLiteral("IDC_UPDATE_ADDITIONAL"));
  // Not a default button: Enter presses it only while it has the focus, and does nothing elsewhere.
  update->setAutoDefault(false);
  update->setGeometry(units.Rect(106, 65, 98, 14));
  m_spin[kScore1Field] = AddField(this, QStringLiteral("IDC_SCORE1"), units.Rect(72, 97, 36, 14), false);
  m_spin[kScore2Field] = AddField(this, QStringLiteral("IDC_SCORE2"), units.Rect(154, 97, 36, 14), false);
  m_runAtPortCheck = new QCheckBox(QStringLiteral("Run at port:"), this);
  m_runAtPortCheck->setObjectName(QStringLiteral("IDC_RUN_AT_PORT"));
  m_runAtPortCheck->setGeometry(units.Rect(7, 126, 55, 10));
  m_spin[kPortField] = AddField(this, QStringLiteral("IDC_PORT"), units.Rect(64, 124, 36, 14), false);
}

// Binds the user's actions to the handlers; programmatic selection and checking raise none of them.
void CBrantovelDlg::ConnectHandlers() {
  connect(m_runAtPortCheck, &QCheckBox::clicked, this, &CBrantovelDlg::OnRunAtPort);
  connect(m_periodCombo, &QComboBox::activated, this, &CBrantovelDlg::OnPeriodSelChange);
  connect(findChild<QPushButton*>(QStringLiteral("IDC_UPDATE_ADDITIONAL")), &QPushButton::clicked, this,
          &CBrantovelDlg::OnUpdateAdditionalTime);
  for (const Field field : {kStartHourField, kStartMinuteField, kStartSecondField, kStartTenthsField}) {
    connect(m_spin[field], &QSpinBox::textChanged, this, &CBrantovelDlg::OnStartTimeChange);
  }
  for (const Field field : {kScore1Field, kScore2Field}) {
    connect(m_spin[field], &QSpinBox::textChanged, this, &CBrantovelDlg::OnScoreChange);
  }
}

}  // namespace velmarch
