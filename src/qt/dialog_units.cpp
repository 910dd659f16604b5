#include "dialog_units.h"

#include <algorithm>
#include <cmath>

namespace velmarch {
namespace {

// The average width of the Latin letters, the base unit dialog templates are measured in.
double AverageCharWidth(const QFontMetrics& metrics) {
  static const QString kLetters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  return metrics.horizontalAdvance(kLetters) / 52.0;
}

}  // namespace

// A horizontal unit is a quarter of the average character width, a vertical one an eighth of a line.
DialogUnits::DialogUnits(const QFont& font)
    : m_metrics(font), m_pixelsPerX(AverageCharWidth(m_metrics) / 4), m_pixelsPerY(m_metrics.height() / 8.0) {}

// Templates were measured for a narrower font than most Linux desktops use; widening every
// horizontal unit alike keeps the proportions and every control clear of its neighbours.
void DialogUnits::FitText(const QString& text, int widthUnits) {
  m_pixelsPerX = std::max(m_pixelsPerX, double(m_metrics.horizontalAdvance(text)) / widthUnits);
}

QRect DialogUnits::Rect(int x, int y, int width, int height) const {
  return QRect(X(x), Y(y), X(width), Y(height));
}

QSize DialogUnits::Size(int width, int height) const { return QSize(X(width), Y(height)); }

int DialogUnits::X(int units) const { return static_cast<int>(std::lround(units * m_pixelsPerX)); }

int DialogUnits::Y(int units) const { return static_cast<int>(std::lround(units * m_pixelsPerY)); }

}  // namespace velmarch
