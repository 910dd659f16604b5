// A drop-down list that a stray turn of the mouse wheel cannot change.
#pragma once

#include <QComboBox>

class QWheelEvent;

namespace velmarch {

// A non-editable combo box that takes the wheel only while it has the keyboard focus: a stray notch
// over it would otherwise ask to start a period in the middle of the match.
class DropDownList : public QComboBox {
  Q_OBJECT

 public:
  explicit DropDownList(QWidget* parent);

 protected:
  void wheelEvent(QWheelEvent* event) override;
};

}  // namespace velmarch
