#include "app_icon.h"

#include <QDirIterator>

namespace velmarch {

QIcon AppIcon() {
  // The build paints one file per size; each is added with the size it was painted at.
  QIcon icon;
  QDirIterator files(QStringLiteral(":/icons"), {QStringLiteral("velmarch-*.png")}, QDir::Files);
  while (files.hasNext()) icon.addFile(files.next());
  return icon;
}

}  // namespace velmarch
