// Build tool: paints the application icon (a football inside a stopwatch) as PNG files.
// Usage: velmarch_paint_icon OUTDIR SIZE...   writes OUTDIR/velmarch-SIZE.png for each size.
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>
#include <QtMath>

#include <cstdio>
#include <cstdlib>

namespace {

// Everything is drawn on a 256-unit square and scaled to the size asked for.
constexpr double kCanvas = 256.0;
const QPointF kCentre(128.0, 138.0);
constexpr double kBallRadius = 96.0;

// The corners of a regular pentagon with one corner straight up.
QPolygonF Pentagon(QPointF centre, double radius) {
  QPolygonF corners;
  for (int i = 0; i < 5; ++i) {
    const double angle = qDegreesToRadians(-90.0 + 72.0 * i);
    corners << centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
  }
  return corners;
}

// The stopwatch: a crown on top and a running arc around the ball.
void PaintStopwatch(QPainter& painter) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x37, 0x47, 0x4f));
  painter.drawRoundedRect(QRectF(104, 0, 48, 18), 6, 6);
  painter.drawRect(QRectF(120, 14, 16, 16));
  QPen arc(QColor(0xf5, 0x7c, 0x00), 22, Qt::SolidLine, Qt::FlatCap);
  painter.setPen(arc);
  painter.setBrush(Qt::NoBrush);
  const double r = kBallRadius + 12;
  // Qt angles are sixteenths of a degree, counter-clockwise from three o'clock.
  painter.drawArc(QRectF(kCentre.x() - r, kCentre.y() - r, 2 * r, 2 * r), 90 * 16, -150 * 16);
}

// The ball: a white disc, a dark rim and a black centre patch; seams only where they stay legible.
void PaintBall(QPainter& painter, int size) {
  painter.setPen(QPen(QColor(0x21, 0x21, 0x21), 12));
  painter.setBrush(Qt::white);
  painter.drawEllipse(kCentre, kBallRadius - 6, kBallRadius - 6);
  const QPolygonF patch = Pentagon(kCentre, size >= 32 ? 38 : 46);
  if (size >= 32) {
    painter.setPen(QPen(QColor(0x21, 0x21, 0x21), 9, Qt::SolidLine, Qt::RoundCap));
    for (const QPointF& corner : patch) painter.drawLine(corner, kCentre + (corner - kCentre) * 1.8);
  }
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x21, 0x21, 0x21));
  painter.drawPolygon(patch);
}

// The whole icon at one pixel size.
QImage PaintIcon(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(size / kCanvas, size / kCanvas);
  PaintBall(painter, size);
  PaintStopwatch(painter);
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUTDIR SIZE...\n", argv[0]);
    return 2;
  }
  const QString directory = QString::fromLocal8Bit(argv[1]);
  for (int i = 2; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    const QString path = QStringLiteral("%1/velmarch-%2.png").arg(directory).arg(size);
    if (size <= 0 || !PaintIcon(size).save(path)) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
      return 1;
    }
  }
  return 0;
}
