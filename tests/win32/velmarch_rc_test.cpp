// The Windows resource script against the dialog's description: Windows needs the template, every
// other front end builds from kDialogControls, and this keeps the two from drifting apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <ostream>
#include <set>
#include <sstream>

#include "dialog_template.h"
#include "rc_template_reader.h"

namespace velmarch {

// Failure messages show a rectangle as its four numbers.
inline void PrintTo(const DialogRect& rect, std::ostream* out) {
  *out << rect.x << ", " << rect.y << ", " << rect.width << ", " << rect.height;
}

}  // namespace velmarch

namespace velmarch::test {
namespace {

std::string FileText(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// How the script writes a control of a kind: its statement, its class and the flags that make it one.
struct KindInScript {
  ControlKind kind;
  std::string_view keyword;
  std::string_view className;
  std::set<std::string> required;
  std::set<std::string> forbidden;
};

const std::vector<KindInScript>& KindsInScript() {
  static const std::vector<KindInScript> kinds{
      {ControlKind::kDropDownList, "COMBOBOX", "", {"CBS_DROPDOWNLIST", "WS_TABSTOP"}, {"CBS_SORT"}},
      {ControlKind::kLabel, "LTEXT", "", {}, {}},
      {ControlKind::kRightLabel, "RTEXT", "", {}, {}},
      {ControlKind::kGroupBox, "GROUPBOX", "", {}, {}},
      {ControlKind::kReadOnlyEdit, "EDITTEXT", "", {"ES_READONLY"}, {}},
      // The operator may type any text: no ES_NUMBER.
      {ControlKind::kNumericEdit, "EDITTEXT", "", {"ES_AUTOHSCROLL"}, {"ES_READONLY", "ES_NUMBER"}},
      {ControlKind::kUpDown, "CONTROL", "UPDOWN_CLASS",
       {"UDS_SETBUDDYINT", "UDS_ALIGNRIGHT", "UDS_AUTOBUDDY", "UDS_ARROWKEYS", "UDS_NOTHOUSANDS"}, {}},
      // Not a default button: Enter must not press it from another control. Tab reaches it.
      {ControlKind::kPushButton, "PUSHBUTTON", "", {"WS_TABSTOP"}, {"BS_DEFPUSHBUTTON"}},
      {ControlKind::kCheckBox, "CONTROL", "Button", {"BS_AUTOCHECKBOX", "WS_TABSTOP"}, {}},
  };
  return kinds;
}

const KindInScript& InScript(ControlKind kind) {
  return *std::ranges::find(KindsInScript(), kind, &KindInScript::kind);
}

RcDialog MainTemplate() {
  const std::optional<RcDialog> dialog =
      ReadDialogTemplate(FileText(VELMARCH_RC_SCRIPT), FileText(VELMARCH_RC_HEADER), "IDD_MAIN");
  if (!dialog) ADD_FAILURE() << "IDD_MAIN cannot be read from " << VELMARCH_RC_SCRIPT;
  return dialog.value_or(RcDialog{});
}

TEST(VelmarchRc, MainTemplateHasTheDescribedSizeAndCaption) {
  const RcDialog dialog = MainTemplate();
  EXPECT_EQ(dialog.width, kDialogWidth);
  EXPECT_EQ(dialog.height, kDialogHeight);
  EXPECT_EQ(dialog.caption, kDialogCaption);
}

TEST(VelmarchRc, EveryControlStandsInTheTemplateAsDescribed) {
  const RcDialog dialog = MainTemplate();
  ASSERT_EQ(dialog.controls.size(), kDialogControls.size());
  for (std::size_t i = 0; i < kDialogControls.size(); ++i) {
    const DialogControl& described = kDialogControls[i];
    const RcControl& written = dialog.controls[i];
    SCOPED_TRACE("control " + std::to_string(i + 1) + " " + written.idName + " \"" + written.text + '"');
    const KindInScript& kind = InScript(described.kind);
    EXPECT_EQ(written.keyword, kind.keyword);
    EXPECT_EQ(written.className, kind.className);
    EXPECT_EQ(written.id, described.id);
    EXPECT_EQ(written.idName, described.name.empty() ? "IDC_STATIC" : described.name);
    EXPECT_EQ(written.text, described.text);
    EXPECT_EQ(written.rect, described.rect);
    for (const std::string& flag : kind.required) EXPECT_TRUE(written.styles.contains(flag)) << flag;
    for (const std::string& flag : kind.forbidden) EXPECT_FALSE(written.styles.contains(flag)) << flag;
    EXPECT_EQ(written.styles.contains("UDS_WRAP"), described.wraps);
    // The shoot-out's controls open hidden and disabled, so that without penalties the dialog looks
    // and tabs as it always did; every other control opens shown.
    EXPECT_EQ(written.styles.contains("NOT WS_VISIBLE"), described.shootout);
    EXPECT_EQ(written.styles.contains("WS_DISABLED"), described.shootout);
    // A static the program writes shows its text as given: a team called "A & B" has no mnemonic.
    const bool label = described.kind == ControlKind::kLabel || described.kind == ControlKind::kRightLabel;
    EXPECT_EQ(written.styles.contains("SS_NOPREFIX"), label && described.id != -1);
  }
}

// The shoot-out's controls and the team names were fitted into the gaps of the dialog: none of them
// may cover another control, nor reach past the dialog's edge. Up-downs sit inside their edit, and
// the group box only frames the start time.
TEST(VelmarchRc, ControlsFittedInCoverNoOtherControl) {
  const auto overlap = [](const DialogRect& a, const DialogRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  };
  const auto covers = [](const RcControl& c) { return c.className != "UPDOWN_CLASS" && c.keyword != "GROUPBOX"; };
  const RcDialog dialog = MainTemplate();
  for (const RcControl& added : dialog.controls) {
    if (!added.styles.contains("NOT WS_VISIBLE") && !added.idName.starts_with("IDC_TEAM")) continue;
    EXPECT_LE(added.rect.x + added.rect.width, dialog.width) << added.idName;
    EXPECT_LE(added.rect.y + added.rect.height, dialog.height) << added.idName;
    for (const RcControl& other : dialog.controls) {
      if (&other == &added || !covers(other)) continue;
      EXPECT_FALSE(overlap(added.rect, other.rect)) << added.idName << " covers " << other.idName << " \""
                                                    << other.text << '"';
    }
  }
}

// The reader itself: hexadecimal and negative identifiers, macros within macros, commas in quotes,
// NOT kept with the flag it takes away.
TEST(VelmarchRc, ReaderFollowsTheScriptsMacrosAndQuotes) {
  const std::string header = "#define IDD_X 7\n#define IDC_A 0x10\n";
  const std::string script =
      "#define IDC_STATIC -1\n#define INNER B | C\n#define OUTER A | INNER\n"
      "IDD_X DIALOGEX 0, 0, 20, 10\nCAPTION \"Caption\"\nBEGIN\n"
      "  // a comment\n"
      "  LTEXT \"a, b\", IDC_STATIC, 1, 2, 3, 4\n"
      "  CONTROL \"\", IDC_A, \"Button\", OUTER | NOT D, 5, 6, 7, 8\n"
      "END\n";
  const std::optional<RcDialog> dialog = ReadDialogTemplate(script, header, "IDD_X");
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->caption, "Caption");
  EXPECT_EQ(dialog->width, 20);
  ASSERT_EQ(dialog->controls.size(), 2u);
  EXPECT_EQ(dialog->controls[0].text, "a, b");
  EXPECT_EQ(dialog->controls[0].id, -1);
  EXPECT_EQ(dialog->controls[1].id, 16);
  EXPECT_EQ(dialog->controls[1].className, "Button");
  EXPECT_EQ(dialog->controls[1].styles, (std::set<std::string>{"A", "B", "C", "NOT D"}));
  EXPECT_EQ(dialog->controls[1].rect, (DialogRect{5, 6, 7, 8}));
  EXPECT_FALSE(ReadDialogTemplate(script, header, "IDD_Y"));
}

}  // namespace
}  // namespace velmarch::test
