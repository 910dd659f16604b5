// A drop-down list that a stray turn of the mouse wheel cannot change.
#pragma once

#include <QComboBox>

class QWheelEvent;

namespace velmarch {

// A non-editable combo box that takes the wheel only while it has the keyboard focus: changing the
// period asks a question whose No ends the running period.
class DropDownList : public QComboBox {
  Q_OBJECT

 public:
  explicit DropDownList(QWidget* parent);

 protected:
  void wheelEvent(QWheelEvent* event) override;
};

}  // namespace velmarch
