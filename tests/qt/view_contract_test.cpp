// The view contract run against the real Qt dialog: the same suite as the fake view's, so the two
// cannot drift apart. GoogleTest drives it; the widgets are real, under the offscreen platform.
#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include "dialog_harness.h"
#include "operator_view_contract.h"

namespace velmarch::test {
namespace {

// The dialog, its operator logic and the operator's arrow keys, as the contract asks for them.
struct QtViewSubject : DialogHarness {
  IOperatorView& View() { return dialog; }
  OperatorConsole& Console() { return dialog.Console(); }
  void Open() { dialog.show(); }
  void Step(velmarch::Field field, int direction) { QTest::keyClick(Spin(field), direction > 0 ? Qt::Key_Up : Qt::Key_Down); }
  void TypeKeys(velmarch::Field field, std::string_view keys) {
    QSpinBox* spin = Spin(field);
    spin->selectAll();
    for (const char key : keys) {
      if (key == '\b') {
        QTest::keyClick(spin, Qt::Key_Backspace);
      } else {
        QTest::keyClick(spin, key);
      }
    }
  }
  // The focus goes on to the next control, as with Tab.
  void Leave(velmarch::Field field) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(Spin(field), &out);
  }
  std::string Shown(velmarch::Field field) { return Spin(field)->findChild<QLineEdit*>()->text().toStdString(); }
  std::string TeamName(int team) {
    return Find<QLabel>(dialog, team == 1 ? "IDC_TEAM1_NAME" : "IDC_TEAM2_NAME")->text().toStdString();
  }
  std::string StatusLine() { return Find<QLabel>(dialog, "IDC_STATUS_LINE")->text().toStdString(); }

  // The field's spin box; aborts the test program when it is missing.
  QSpinBox* Spin(velmarch::Field field) {
    const std::string_view name = FieldControl(field, ControlKind::kNumericEdit).name;
    return Find<QSpinBox>(dialog, std::string(name).c_str());
  }
};

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(QtView, OperatorViewContract, QtViewSubject);

}  // namespace velmarch::test

// The widgets need an application object for as long as the tests run.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
