/*
 * Builds a fixed-size dialog on the stack, lays it out in dialog units and runs it modally; the
 * child widgets are freed with it on return.
 */
#include "about_box.h"

#include <QDialog>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

#include "dialog_units.h"
#include "window_placement.h"

namespace velmarch {

// Centred over its owner, within the owner's screen.
void ShowAboutBox(QWidget* owner, const QIcon& icon) {
  QDialog box(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  box.setObjectName(QStringLiteral("IDD_ABOUTBOX"));
  box.setWindowTitle(QStringLiteral("About Velmarch"));
  const QString version = QStringLiteral("Velmarch, Version 1.0");
  DialogUnits units(box.font());
  // 114 is the version label's width below; fitting comes before Size and Rect so that they all
  // work from the fitted units.
  units.FitText(version, 114);
  box.setFixedSize(units.Size(170, 62));

  auto* picture = new QLabel(&box);
  const QRect pictureRect = units.Rect(14, 14, 21, 20);
  picture->setGeometry(pictureRect);
  // The shorter side is asked for, so a square icon fits the rectangle in both directions.
  picture->setPixmap(icon.pixmap(std::min(pictureRect.width(), pictureRect.height())));

  auto* text = new QLabel(version, &box);
  text->setTextFormat(Qt::PlainText);
  text->setGeometry(units.Rect(42, 14, 114, 8));

  auto* ok = new QPushButton(QStringLiteral("OK"), &box);
  ok->setObjectName(QStringLiteral("IDOK"));
  ok->setGeometry(units.Rect(113, 41, 50, 14));
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, &box, &QDialog::accept);

  // owner must not be null here, though QDialog itself would accept that.
  PlaceCentred(box, owner->frameGeometry());
  box.exec();
}

}  // namespace velmarch
