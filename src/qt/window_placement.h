// Where the dialogs open: centred, and kept on their screen.
#pragma once

class QRect;
class QWidget;

namespace velmarch {

// Moves a window that is about to open so that it is centred over area and lies within the screen
// that holds area's centre; a window larger than the screen keeps its caption on it.
void PlaceCentred(QWidget& window, const QRect& area);

}  // namespace velmarch
