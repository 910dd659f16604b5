#include "dialog_units.h"

#include <QFontMetrics>

namespace velmarch {
namespace {

// The average width of the Latin letters, the base unit dialog templates are measured in.
int AverageCharWidth(const QFontMetrics& metrics) {
  static const QString kLetters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  const int total = metrics.horizontalAdvance(kLetters);
  return (total / 26 + 1) / 2;
}

}  // namespace

DialogUnits::DialogUnits(const QFont& font)
    : m_averageCharWidth(AverageCharWidth(QFontMetrics(font))), m_lineHeight(QFontMetrics(font).height()) {}

QRect DialogUnits::Rect(int x, int y, int width, int height) const {
  return QRect(X(x), Y(y), X(width), Y(height));
}

QSize DialogUnits::Size(int width, int height) const { return QSize(X(width), Y(height)); }

// A horizontal dialog unit is a quarter of the average character width.
int DialogUnits::X(int units) const { return units * m_averageCharWidth / 4; }

// A vertical dialog unit is an eighth of the line height.
int DialogUnits::Y(int units) const { return units * m_lineHeight / 8; }

}  // namespace velmarch
