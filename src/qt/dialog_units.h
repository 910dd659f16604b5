// Converts dialog-template units into pixels for a font, so the dialog keeps its proportions.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QRect>
#include <QString>

namespace velmarch {

class DialogUnits {
 public:
  explicit DialogUnits(const QFont& font);

  // Widens the horizontal unit, if needed, until text fits a template width of widthUnits.
  void FitText(const QString& text, int widthUnits);
  // The pixel rectangle of a template rectangle given in dialog units.
  QRect Rect(int x, int y, int width, int height) const;
  // The pixel size of a template size given in dialog units.
  QSize Size(int width, int height) const;

 private:
  int X(int units) const;
  int Y(int units) const;

  QFontMetrics m_metrics;
  double m_pixelsPerX;
  double m_pixelsPerY;
};

}  // namespace velmarch
