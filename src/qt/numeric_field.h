// A numeric field of the dialog: an edit and its up-down in one control, as the native pair behaves.
#pragma once

#include <QSpinBox>

class QWheelEvent;

namespace velmarch {

// Steps by one per key press, click or wheel notch, takes the wheel only while it has the keyboard
// focus, shows plain decimal digits without separators whatever the locale, and takes only the
// digits of a number within its range.
class NumericField : public QSpinBox {
  Q_OBJECT

 public:
  explicit NumericField(QWidget* parent);

  // Moves one step in the direction asked: Qt asks for ten on PageUp/PageDown and with Ctrl held.
  void stepBy(int steps) override;
  // Digits only, no more of them than the top of the range has, and no number beyond it.
  QValidator::State validate(QString& input, int& pos) const override;

 protected:
  // An empty field is 0, as an up-down reads its empty buddy: what the field serves is never left
  // behind by what it shows.
  int valueFromText(const QString& text) const override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  // The part of a wheel turn, in eighths of a degree, that has not yet made a whole notch.
  int m_wheelRemainder = 0;
};

}  // namespace velmarch
