// The application icon in every painted size.
#pragma once

#include <QIcon>

namespace velmarch {

// The football-in-a-stopwatch icon from the program's resources.
QIcon AppIcon();

}  // namespace velmarch
