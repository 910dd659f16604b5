// The view contract run against the real Qt dialog: the same suite as the fake view's, so the two
// cannot drift apart. GoogleTest drives it; the widgets are real, under the offscreen platform.
#include <QApplication>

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
  void Step(velmarch::Field field, int direction) {
    const std::string_view name = FieldControl(field, ControlKind::kNumericEdit).name;
    auto* spin = dialog.findChild<QSpinBox*>(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
    ASSERT_NE(spin, nullptr) << name;
    QTest::keyClick(spin, direction > 0 ? Qt::Key_Up : Qt::Key_Down);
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
