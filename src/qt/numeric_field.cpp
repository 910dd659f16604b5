#include "numeric_field.h"

#include <QLocale>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "dialog_template.h"

namespace velmarch {
namespace {

// The angle of one wheel notch in eighths of a degree, as QWheelEvent::angleDelta reports it.
constexpr int kNotch = 120;

}  // namespace

// An empty field; the dialog gives it its name, range, wrapping and place.
NumericField::NumericField(QWidget* parent) : QSpinBox(parent) {
  // Scoreboards and operators read ASCII digits; the C locale also omits group separators.
  setLocale(QLocale::c());
  setGroupSeparatorShown(false);
  // Not Qt::WheelFocus: a wheel turned over an unfocused field must neither focus nor step it.
  setFocusPolicy(Qt::StrongFocus);
}

// Every way of stepping comes through here, asking for 1 or 10 at a time (or the notches of a wheel).
void NumericField::stepBy(int steps) { QSpinBox::stepBy(std::clamp(steps, -1, 1)); }

// A sign, a space or a fifth digit showed in the field while the number before it was served; what
// the field shows is now always a number it serves, or nothing while the operator retypes it.
QValidator::State NumericField::validate(QString& input, int& pos) const {
  if (!FieldTextFits(std::u16string_view(input.toStdU16String()), maximum())) return QValidator::Invalid;
  if (input.isEmpty()) return QValidator::Acceptable;
  return QSpinBox::validate(input, pos);
}

int NumericField::valueFromText(const QString& text) const { return text.isEmpty() ? 0 : QSpinBox::valueFromText(text); }

// One step per notch of the field that has the focus; any other wheel goes on to the dialog.
void NumericField::wheelEvent(QWheelEvent* event) {
  if (!hasFocus()) {
    event->ignore();
    return;
  }
  m_wheelRemainder += event->angleDelta().y();
  const int notches = m_wheelRemainder / kNotch;
  m_wheelRemainder -= notches * kNotch;
  for (int notch = 0; notch < std::abs(notches); ++notch) stepBy(notches > 0 ? 1 : -1);
  event->accept();
}

}  // namespace velmarch
