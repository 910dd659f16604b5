// Converts dialog-template units into pixels for a font, so the dialog keeps its proportions.
#pragma once

#include <QFont>
#include <QRect>

namespace velmarch {

class DialogUnits {
 public:
  explicit DialogUnits(const QFont& font);

  // The pixel rectangle of a template rectangle given in dialog units.
  QRect Rect(int x, int y, int width, int height) const;
  // The pixel size of a template size given in dialog units.
  QSize Size(int width, int height) const;

 private:
  int X(int units) const;
  int Y(int units) const;

  int m_averageCharWidth;
  int m_lineHeight;
};

}  // namespace velmarch
