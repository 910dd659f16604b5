/*
 * Gathers five PNG resources into one icon, so Qt can pick by size.
 */
#include "app_icon.h"

namespace velmarch {

QIcon AppIcon() {
  QIcon icon;
  for (const int size : {16, 24, 32, 48, 256}) {
    icon.addFile(QStringLiteral(":/icons/velmarch-%1.png").arg(size), QSize(size, size));
  }
  return icon;
}

}  // namespace velmarch
