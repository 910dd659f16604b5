// The operator dialog described once for every front end: each control of the main template in
// template order, where it stands, its range and wrapping, and the handler its notification reaches.
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "match_clock.h"
#include "match_state.h"
#include "operator_console.h"
#include "operator_view.h"

namespace velmarch {

// The kinds of control the template holds; the kind says which notification a control sends.
enum class ControlKind {
  kDropDownList,  // the period box: tells of a selection the user makes
  kLabel,         // a static text, left-aligned
  kRightLabel,    // a static text, right-aligned
  kGroupBox,
  kReadOnlyEdit,  // the clock face
  kNumericEdit,   // a numeric field's edit: tells of every change of its text, typed or set
  kUpDown,        // a numeric field's up-down: holds the range and the wrapping
  kPushButton,    // tells of a click
  kCheckBox,      // toggles itself, then tells of the click
};

// What a control tells its dialog of; a setting by the program never tells of a selection or a click.
enum class Notification { kNone, kSelectionChanged, kTextChanged, kClicked };

// The notification a control of a kind sends.
constexpr Notification NotificationOf(ControlKind kind) {
  switch (kind) {
    case ControlKind::kDropDownList:
      return Notification::kSelectionChanged;
    case ControlKind::kNumericEdit:
      return Notification::kTextChanged;
    case ControlKind::kPushButton:
    case ControlKind::kCheckBox:
      return Notification::kClicked;
    default:
      return Notification::kNone;
  }
}

// A rectangle in dialog units: x and width in quarters of the font's average character width,
// y and height in eighths of its line height.
struct DialogRect {
  int x, y, width, height;

  friend bool operator==(const DialogRect&, const DialogRect&) = default;
};

// A handler of the operator logic.
using ConsoleHandler = void (OperatorConsole::*)();

// The field of a control that belongs to none.
inline constexpr Field kNoField = kFieldCount;

// One control of the template. Statics have the id -1 and no name, as nothing addresses them; those
// the operator logic writes (the team names, the next-kick text) have one.
struct DialogControl {
  ControlKind kind;
  int id = -1;
  std::string_view name = {};
  std::string_view text = {};
  DialogRect rect = {};
  Field field = kNoField;
  // On an up-down: the top of its field's range, which starts at 0, and whether it wraps round.
  int maximum = 0;
  bool wraps = false;
  // What its notification reaches; null where nothing listens (a field read only when needed).
  ConsoleHandler handler = nullptr;
  // Exists only where the active format has a penalty shoot-out: its kick buttons and their text.
  bool shootout = false;
};

// The main template's size in dialog units and its caption.
inline constexpr int kDialogWidth = 273;
inline constexpr int kDialogHeight = 145;
inline constexpr std::string_view kDialogCaption = "Velmarch";

// Template order is the tab order, and the order in which each up-down takes the edit before it as its buddy.
inline constexpr std::array<DialogControl, 36> kDialogControls{{
    {.kind = ControlKind::kDropDownList, .id = 1001, .name = "IDC_PERIOD", .rect = {7, 7, 92, 30},
     .handler = &OperatorConsole::OnPeriodSelChange},
    {.kind = ControlKind::kLabel, .text = "Time:", .rect = {166, 9, 18, 8}},
    {.kind = ControlKind::kReadOnlyEdit, .id = 1002, .name = "IDC_CLOCK", .rect = {186, 7, 80, 14}},
    {.kind = ControlKind::kGroupBox, .text = "Start Time", .rect = {7, 21, 259, 38}},
    {.kind = ControlKind::kLabel, .text = "Hour:", .rect = {11, 35, 19, 8}},
    {.kind = ControlKind::kNumericEdit, .id = 1003, .name = "IDC_START_HOUR", .rect = {32, 33, 36, 14},
     .field = kStartHourField, .handler = &OperatorConsole::OnStartTimeChange},
    {.kind = ControlKind::kUpDown, .id = 1004, .name = "IDC_START_HOUR_SPIN", .rect = {62, 39, 11, 14},
     .field = kStartHourField, .maximum = 23},
    {.kind = ControlKind::kLabel, .text = "Min:", .rect = {79, 36, 14, 8}},
    {.kind = ControlKind::kNumericEdit, .id = 1005, .name = "IDC_START_MIN", .rect = {95, 33, 36, 14},
     .field = kStartMinuteField, .handler = &OperatorConsole::OnStartTimeChange},
    {.kind = ControlKind::kUpDown, .id = 1006, .name = "IDC_START_MIN_SPIN", .rect = {125, 38, 11, 14},
     .field = kStartMinuteField, .maximum = 59, .wraps = true},
    {.kind = ControlKind::kLabel, .text = "Sec:", .rect = {141, 36, 15, 8}},
    {.kind = ControlKind::kNumericEdit, .id = 1007, .name = "IDC_START_SEC", .rect = {157, 33, 36, 14},
     .field = kStartSecondField, .handler = &OperatorConsole::OnStartTimeChange},
    {.kind = ControlKind::kUpDown, .id = 1008, .name = "IDC_START_SEC_SPIN", .rect = {189, 38, 11, 14},
     .field = kStartSecondField, .maximum = 59, .wraps = true},
    {.kind = ControlKind::kLabel, .text = "Tens:", .rect = {203, 36, 19, 8}},
    {.kind = ControlKind::kNumericEdit, .id = 1009, .name = "IDC_START_TENTHS", .rect = {223, 33, 36, 14},
     .field = kStartTenthsField, .handler = &OperatorConsole::OnStartTimeChange},
    {.kind = ControlKind::kUpDown, .id = 1010, .name = "IDC_START_TENTHS_SPIN", .rect = {255, 36, 11, 14},
     .field = kStartTenthsField, .maximum = 9, .wraps = true},
    {.kind = ControlKind::kLabel, .text = "Additional time:", .rect = {7, 68, 50, 8}},
    // No handler: the additional minutes are published only by the button.
    {.kind = ControlKind::kNumericEdit, .id = 1011, .name = "IDC_ADDITIONAL", .rect = {60, 65, 36, 14},
     .field = kAdditionalField},
    {.kind = ControlKind::kUpDown, .id = 1012, .name = "IDC_ADDITIONAL_SPIN", .rect = {90, 68, 11, 14},
     .field = kAdditionalField, .maximum = kHighestAdditionalMinutes},
    {.kind = ControlKind::kPushButton, .id = 1013, .name = "IDC_UPDATE_ADDITIONAL", .text = "Update addition time",
     .rect = {106, 65, 98, 14}, .handler = &OperatorConsole::OnUpdateAdditionalTime},
    // Each team's name over its score, ending at its up-down's edge or starting at its edit's;
    // empty while the team has none.
    {.kind = ControlKind::kRightLabel, .id = 1027, .name = "IDC_TEAM1_NAME", .rect = {7, 86, 106, 8}},
    {.kind = ControlKind::kLabel, .id = 1028, .name = "IDC_TEAM2_NAME", .rect = {154, 86, 112, 8}},
    {.kind = ControlKind::kNumericEdit, .id = 1014, .name = "IDC_SCORE1", .rect = {72, 97, 36, 14},
     .field = kScore1Field, .handler = &OperatorConsole::OnScoreChange},
    {.kind = ControlKind::kUpDown, .id = 1015, .name = "IDC_SCORE1_SPIN", .rect = {102, 100, 11, 14},
     .field = kScore1Field, .maximum = kHighestScore},
    {.kind = ControlKind::kRightLabel, .text = "Score", .rect = {122, 99, 19, 8}},
    {.kind = ControlKind::kNumericEdit, .id = 1016, .name = "IDC_SCORE2", .rect = {154, 97, 36, 14},
     .field = kScore2Field, .handler = &OperatorConsole::OnScoreChange},
    {.kind = ControlKind::kUpDown, .id = 1017, .name = "IDC_SCORE2_SPIN", .rect = {184, 100, 11, 14},
     .field = kScore2Field, .maximum = kHighestScore},
    // The shoot-out's controls take the places beside and below the scores, which nothing else uses.
    {.kind = ControlKind::kPushButton, .id = 1021, .name = "IDC_KICK1_SCORED", .text = "Scored",
     .rect = {7, 97, 30, 14}, .handler = &OperatorConsole::OnKick1Scored, .shootout = true},
    {.kind = ControlKind::kPushButton, .id = 1022, .name = "IDC_KICK1_MISSED", .text = "Missed",
     .rect = {39, 97, 30, 14}, .handler = &OperatorConsole::OnKick1Missed, .shootout = true},
    {.kind = ControlKind::kPushButton, .id = 1023, .name = "IDC_KICK2_SCORED", .text = "Scored",
     .rect = {200, 97, 30, 14}, .handler = &OperatorConsole::OnKick2Scored, .shootout = true},
    {.kind = ControlKind::kPushButton, .id = 1024, .name = "IDC_KICK2_MISSED", .text = "Missed",
     .rect = {232, 97, 30, 14}, .handler = &OperatorConsole::OnKick2Missed, .shootout = true},
    // The line under the scores: the next kick while the shoot-out runs undecided, the break's
    // countdown or full time otherwise; empty before kick-off and during play. Every format has it.
    {.kind = ControlKind::kLabel, .id = 1025, .name = "IDC_STATUS_LINE", .rect = {72, 113, 123, 8}},
    {.kind = ControlKind::kPushButton, .id = 1026, .name = "IDC_UNDO_KICK", .text = "Undo kick",
     .rect = {200, 124, 62, 14}, .handler = &OperatorConsole::OnUndoKick, .shootout = true},
    {.kind = ControlKind::kCheckBox, .id = 1020, .name = "IDC_RUN_AT_PORT", .text = "Run at port:",
     .rect = {7, 126, 55, 10}, .handler = &OperatorConsole::OnRunAtPort},
    // No handler: the port is read when the server starts.
    {.kind = ControlKind::kNumericEdit, .id = 1018, .name = "IDC_PORT", .rect = {64, 124, 36, 14},
     .field = kPortField},
    {.kind = ControlKind::kUpDown, .id = 1019, .name = "IDC_PORT_SPIN", .rect = {94, 121, 11, 14},
     .field = kPortField, .maximum = 49999},
}};

// The period box's entry of a Period of the active format: "No time", "Time 1", ..., "Penalties".
inline std::wstring PeriodEntryName(Period period) {
  const std::string name = ActiveFormat().EntryName(period);
  return {name.begin(), name.end()};
}

// The period box's entries, one per Period from 0 (none) to LastPeriod(): an entry's index is its Period.
inline std::vector<std::wstring> PeriodEntries() {
  std::vector<std::wstring> entries;
  for (Period period = 0; period <= LastPeriod(); ++period) entries.push_back(PeriodEntryName(period));
  return entries;
}

// The control of the template with this name.
constexpr const DialogControl& ControlNamed(std::string_view name) {
  return *std::ranges::find(kDialogControls, name, &DialogControl::name);
}

// The control of the template with this id, or null; the statics without an id are not found.
constexpr const DialogControl* ControlWithId(int id) {
  const auto found = std::ranges::find(kDialogControls, id, &DialogControl::id);
  return id == -1 || found == kDialogControls.end() ? nullptr : &*found;
}

// A field's edit (kNumericEdit) or up-down (kUpDown).
constexpr const DialogControl& FieldControl(Field field, ControlKind kind) {
  return *std::ranges::find_if(kDialogControls,
                               [=](const DialogControl& c) { return c.field == field && c.kind == kind; });
}

// The top of a field's range, which starts at 0.
constexpr int FieldMaximum(Field field) { return FieldControl(field, ControlKind::kUpDown).maximum; }

// What a numeric field may show while the operator types into it: digits only, no more of them
// than the top of its range has, and no number beyond it; empty while it is retyped. Every front
// end asks this one rule, whatever its characters.
template <typename Char>
constexpr bool FieldTextFits(std::basic_string_view<Char> text, int maximum) {
  std::size_t digits = 1;
  for (int rest = maximum; rest >= 10; rest /= 10) ++digits;
  if (text.size() > digits) return false;
  int value = 0;
  for (const Char c : text) {
    if (c < Char('0') || c > Char('9')) return false;
    value = value * 10 + static_cast<int>(c - Char('0'));
  }
  return value <= maximum;
}
static_assert(FieldTextFits(std::string_view("123"), 999) && FieldTextFits(std::string_view(""), 9));
static_assert(!FieldTextFits(std::string_view("1234"), 999) && !FieldTextFits(std::string_view("24"), 23) &&
              !FieldTextFits(std::string_view("x5"), 99));

// Whether a field wraps round from the top of its range to 0 and back.
constexpr bool FieldWraps(Field field) { return FieldControl(field, ControlKind::kUpDown).wraps; }

// Each field's up-down comes right after its edit, which it takes as its buddy.
constexpr bool EveryFieldHasItsPair() {
  for (std::size_t field = 0; field < kFieldCount; ++field) {
    const auto edit = std::ranges::find_if(kDialogControls, [=](const DialogControl& c) {
      return c.field == field && c.kind == ControlKind::kNumericEdit;
    });
    if (edit == kDialogControls.end() || edit + 1 == kDialogControls.end()) return false;
    const DialogControl& spin = *(edit + 1);
    if (spin.kind != ControlKind::kUpDown || spin.field != field || spin.maximum <= 0) return false;
  }
  return true;
}
static_assert(EveryFieldHasItsPair(), "a numeric field without its edit and up-down pair");

// Only a control that notifies has a handler. (The kind is tested first: some builds cannot compare
// the address of a member function while compiling.)
static_assert(std::ranges::none_of(kDialogControls, [](const DialogControl& c) {
  return NotificationOf(c.kind) == Notification::kNone && c.handler != nullptr;
}));

}  // namespace velmarch
