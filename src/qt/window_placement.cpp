#include "window_placement.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace velmarch {

void PlaceCentred(QWidget& window, const QRect& area) {
  // Before the window is first shown its frame is unknown and this is its plain size.
  QRect frame(QPoint(), window.frameGeometry().size());
  frame.moveCenter(area.center());
  const QScreen* screen = QGuiApplication::screenAt(area.center());
  if (screen == nullptr) screen = window.screen();
  const QRect bounds = screen->availableGeometry();
  // The bottom-right edges first, then the top-left ones, which win when the window does not fit.
  frame.moveRight(std::min(frame.right(), bounds.right()));
  frame.moveBottom(std::min(frame.bottom(), bounds.bottom()));
  frame.moveLeft(std::max(frame.left(), bounds.left()));
  frame.moveTop(std::max(frame.top(), bounds.top()));
  window.move(frame.topLeft());
}

}  // namespace velmarch
