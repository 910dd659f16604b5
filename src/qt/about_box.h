// The About box: the icon, the program's name and version, and OK.
#pragma once

class QIcon;
class QWidget;

namespace velmarch {

// Shows the About box modally over its owner and returns once it is closed.
void ShowAboutBox(QWidget* owner, const QIcon& icon);

}  // namespace velmarch
