// The shoot-out's controls of the real Win32 dialog: out of sight and out of the tab order without
// penalties in the format, and a kick button that goes grey while it has the focus hands it to the
// first score (a disabled window drops the focus, and the keyboard was left with nowhere to start;
// a button that stayed enabled took a repeated press).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "brantovel_dlg.h"
#include "dialog_template.h"
#include "loopback_http.h"
#include "manual_clock.h"
#include "resource.h"
#include "scoped_format.h"

namespace velmarch::test {
namespace {

// The dialog of a format, open and shown, on a free port with a clock that stands still.
struct OpenDialog {
  explicit OpenDialog(std::string_view formatText)
      : format(formatText), dialog(FreeLoopbackPort(), clock.Source()), window(dialog.Create()) {
    ShowWindow(window, SW_SHOW);
  }
  ~OpenDialog() { DestroyWindow(window); }
  OpenDialog(const OpenDialog&) = delete;
  OpenDialog& operator=(const OpenDialog&) = delete;

  HWND Control(int id) const { return GetDlgItem(window, id); }
  // Moves the focus as the Tab key would.
  void Focus(int id) { SendMessageW(window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Control(id)), TRUE); }

  // First, so that the dialog and its server read the format from their start to their end.
  ScopedFormat format;
  ManualClock clock;
  win32::CBrantovelDlg dialog;
  const HWND window;
};

class ShootoutControlsOfAFormat : public ::testing::TestWithParam<std::string_view> {};

// Until the penalties period runs, no kick button takes the focus: Tab goes from the second score
// to "Run at port:" as it always did.
TEST_P(ShootoutControlsOfAFormat, ShowOnlyWithPenaltiesAndTakeNoTabBeforeTheShootout) {
  OpenDialog open(GetParam());
  ASSERT_NE(open.window, nullptr) << "the dialog did not open: " << GetLastError();
  const bool penalties = ActiveFormat().HasPenalties();
  EXPECT_EQ(SendMessageW(open.Control(IDC_PERIOD), CB_GETCOUNT, 0, 0), LastPeriod() + 1);
  for (const DialogControl& control : kDialogControls) {
    if (!control.shootout) continue;
    SCOPED_TRACE(std::string(control.name));
    EXPECT_EQ(IsWindowVisible(open.Control(control.id)) != FALSE, penalties);
    // The next-kick text is never grey while it shows; the buttons wait for the shoot-out.
    EXPECT_EQ(IsWindowEnabled(open.Control(control.id)) != FALSE, penalties && control.kind == ControlKind::kLabel);
  }
  EXPECT_EQ(GetNextDlgTabItem(open.window, open.Control(IDC_SCORE2), FALSE), open.Control(IDC_RUN_AT_PORT));
}

// Each case is named after its format, "+" written "_".
INSTANTIATE_TEST_SUITE_P(Formats, ShootoutControlsOfAFormat,
                         ::testing::Values("2x45", "2x40+2x10+pen", "4x10+2x15+pen"), [](const auto& info) {
                           std::string name(info.param);
                           std::ranges::replace(name, '+', '_');
                           return "Format" + name;
                         });

// The focus on one of the buttons, the buttons then enabled, and where the focus is afterwards.
struct FocusCase {
  std::string_view name;
  int focused;
  bool kicks;
  bool undo;
  int expected;
};

constexpr FocusCase kFocusCases[] = {
    {"DecidingKickGoesToTheFirstScore", IDC_KICK2_SCORED, false, true, IDC_SCORE1},
    {"LastUndoGoesToTheFirstScore", IDC_UNDO_KICK, true, false, IDC_SCORE1},
    {"EndedShootoutGoesToTheFirstScore", IDC_KICK1_MISSED, false, false, IDC_SCORE1},
    {"ButtonThatStaysKeepsIt", IDC_KICK1_MISSED, true, true, IDC_KICK1_MISSED},
    {"UndoThatStaysKeepsIt", IDC_UNDO_KICK, false, true, IDC_UNDO_KICK},
    {"FieldKeepsIt", IDC_SCORE2, false, false, IDC_SCORE2},
};

TEST(ShootoutControls, ButtonThatGoesGreyHandsTheFocusOn) {
  OpenDialog open("2x40+2x10+pen");
  ASSERT_NE(open.window, nullptr) << "the dialog did not open: " << GetLastError();
  IOperatorView& view = open.dialog;
  for (const FocusCase& c : kFocusCases) {
    SCOPED_TRACE(std::string(c.name));
    view.EnableKickButtons(true, true);
    open.Focus(c.focused);
    ASSERT_EQ(GetFocus(), open.Control(c.focused));
    view.EnableKickButtons(c.kicks, c.undo);
    EXPECT_EQ(GetFocus(), open.Control(c.expected));
    EXPECT_EQ(IsWindowEnabled(open.Control(IDC_KICK2_MISSED)) != FALSE, c.kicks);
    EXPECT_EQ(IsWindowEnabled(open.Control(IDC_UNDO_KICK)) != FALSE, c.undo);
  }
}

}  // namespace
}  // namespace velmarch::test
