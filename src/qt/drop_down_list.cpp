#include "drop_down_list.h"

#include <QWheelEvent>

namespace velmarch {

// An empty list; the dialog adds its items.
DropDownList::DropDownList(QWidget* parent) : QComboBox(parent) {
  // Not Qt::WheelFocus: the wheel would otherwise focus the box first and then change it.
  setFocusPolicy(Qt::StrongFocus);
}

// Changes the selection only for the focused box; any other wheel goes on to the dialog.
void DropDownList::wheelEvent(QWheelEvent* event) {
  if (hasFocus()) {
    QComboBox::wheelEvent(event);
  } else {
    event->ignore();
  }
}

}  // namespace velmarch
