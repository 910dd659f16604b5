// Where the windows open: the dialog centred on its screen, the About box centred on the dialog and
// kept on the screen. They used to open in the top-left corner, the About box over the caption.
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <cstdlib>

#include "dialog_harness.h"

namespace velmarch::test {

class DialogPlacementTest : public QObject {
  Q_OBJECT

 private slots:
  void dialogOpensCentredOnItsScreen();
  void aboutBoxOpensCentredOnTheDialogAndOnTheScreen_data();
  void aboutBoxOpensCentredOnTheDialogAndOnTheScreen();
};

// The window system adds its frame once a window is placed, which moves the frame's centre and
// edges by up to this many pixels.
constexpr int kFrameSlack = 4;

// Whether two centres are the same but for the frame.
bool SameCentre(QPoint a, QPoint b) {
  return std::abs(a.x() - b.x()) <= kFrameSlack && std::abs(a.y() - b.y()) <= kFrameSlack;
}

void DialogPlacementTest::dialogOpensCentredOnItsScreen() {
  DialogHarness h;
  h.dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&h.dialog));

  const QRect screen = h.dialog.screen()->availableGeometry();
  QVERIFY2(SameCentre(h.dialog.frameGeometry().center(), screen.center()),
           qPrintable(QStringLiteral("dialog at %1,%2").arg(h.dialog.x()).arg(h.dialog.y())));
}

void DialogPlacementTest::aboutBoxOpensCentredOnTheDialogAndOnTheScreen_data() {
  QTest::addColumn<bool>("dialogInCorner");
  QTest::newRow("dialog where it opened") << false;
  QTest::newRow("dialog pushed into the bottom-right corner") << true;
}

void DialogPlacementTest::aboutBoxOpensCentredOnTheDialogAndOnTheScreen() {
  QFETCH(bool, dialogInCorner);
  DialogHarness h;
  h.dialog.show();
  QVERIFY(QTest::qWaitForWindowActive(&h.dialog));
  const QRect screen = h.dialog.screen()->availableGeometry();
  if (dialogInCorner) h.dialog.move(screen.bottomRight() - QPoint(20, 20));
  QRect about;
  QTimer::singleShot(0, this, [&] {
    auto* box = WaitForModal<QDialog>();
    if (box == nullptr) return;
    about = box->frameGeometry();
    box->accept();
  });

  QTest::keyClick(&h.dialog, Qt::Key_F1);

  QVERIFY(!about.isNull());
  const QRect onScreen = screen.adjusted(-kFrameSlack, -kFrameSlack, kFrameSlack, kFrameSlack);
  QVERIFY2(onScreen.contains(about),
           qPrintable(QStringLiteral("About box at %1,%2").arg(about.x()).arg(about.y())));
  if (!dialogInCorner) QVERIFY(SameCentre(about.center(), h.dialog.frameGeometry().center()));
}

}  // namespace velmarch::test

QTEST_MAIN(velmarch::test::DialogPlacementTest)
#include "dialog_placement_test.moc"
