// What every IOperatorView promises the operator logic, as one suite that each view runs: a setting
// that changes a field's text has run the field's handler before it returns, selections and checks
// made by the program notify nobody, the fields keep to their ranges and wrap as the template says,
// the focus goes where the program puts it, and only the operator's edits are reported as his.
// The subject's console reads a clock that stands still, so an edit stays recent.
//
// A view's test program instantiates the suite with a subject type that offers
//   IOperatorView& View(); OperatorConsole& Console();
//   void Open();                           the dialog opens: OnInitDialog, the server on a free port
//   void Step(Field field, int direction); the operator presses the field's Up (1) or Down (-1) key once
//   void TypeKeys(Field, std::string_view); the operator selects the field's whole text and types the
//                                          characters over it, '\b' being Backspace
//   void Leave(Field field);               the field loses the keyboard focus
//   std::string Shown(Field field);        the field's text as the operator reads it
//   std::string TeamName(int team);        the name over team 1's or 2's score, as UTF-8
//   std::string StatusLine();              the line under the scores, as UTF-8
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialog_template.h"
#include "operator_console.h"
#include "operator_view.h"

namespace velmarch::test {

template <class Subject>
class OperatorViewContract : public ::testing::Test {
 protected:
  OperatorViewContract() {
    subject.Console().AddPublicationListener([this](const MatchState&) { ++publications; });
  }

  // Gives every field the range the template says, as the dialog's opening does.
  void SetRanges() {
    for (const Field field : kFields) View().SetFieldRange(field, FieldMaximum(field));
  }

  IOperatorView& View() { return subject.View(); }

  static constexpr Field kFields[] = {kPortField,       kStartHourField, kStartMinuteField, kStartSecondField,
                                      kStartTenthsField, kAdditionalField, kScore1Field,     kScore2Field};
  Subject subject;
  int publications = 0;
};

TYPED_TEST_SUITE_P(OperatorViewContract);

TYPED_TEST_P(OperatorViewContract, SettingThatChangesTheTextHasRunTheFieldsHandlerBeforeItReturns) {
  this->subject.Open();
  for (const Field field : this->kFields) {
    const int before = this->publications;
    this->View().SetFieldValue(field, 1);
    EXPECT_EQ(this->View().FieldValue(field), 1) << "field " << field;
    // Only the start-time and score fields have a handler, and each of their runs publishes.
    const bool handled = FieldControl(field, ControlKind::kNumericEdit).handler != nullptr;
    EXPECT_EQ(this->publications - before, handled ? 1 : 0) << "field " << field;
  }
  EXPECT_EQ(this->subject.Console().PublishedMatch().score2, 1);
}

TYPED_TEST_P(OperatorViewContract, SelectionAndCheckMadeByTheProgramNotifyNobody) {
  this->subject.Open();
  const std::uint16_t port = this->subject.Console().ServerPort();
  ASSERT_NE(port, 0);

  // A selection change would ask the question and publish; a click would stop the server.
  this->View().SetPeriodSelection(2);
  EXPECT_EQ(this->View().PeriodSelection(), 2);
  this->View().SetRunAtPortChecked(false);
  EXPECT_FALSE(this->View().RunAtPortChecked());
  EXPECT_EQ(this->publications, 0);
  EXPECT_EQ(this->subject.Console().ServerPort(), port);
  this->View().SetRunAtPortChecked(true);
  EXPECT_TRUE(this->View().RunAtPortChecked());
}

TYPED_TEST_P(OperatorViewContract, SettingsKeepToTheFieldsRanges) {
  this->SetRanges();
  for (const Field field : this->kFields) {
    const int top = FieldMaximum(field);
    this->View().SetFieldValue(field, top);
    EXPECT_EQ(this->View().FieldValue(field), top) << "field " << field;
    this->View().SetFieldValue(field, top + 1);
    EXPECT_EQ(this->View().FieldValue(field), top) << "field " << field;
    this->View().SetFieldValue(field, -1);
    EXPECT_EQ(this->View().FieldValue(field), 0) << "field " << field;
  }
}

TYPED_TEST_P(OperatorViewContract, StepsStopAtTheEndsOrWrapAsTheTemplateSays) {
  this->SetRanges();
  for (const Field field : this->kFields) {
    const int top = FieldMaximum(field);
    const bool wraps = FieldWraps(field);
    this->View().SetFieldValue(field, 0);
    this->subject.Step(field, -1);
    EXPECT_EQ(this->View().FieldValue(field), wraps ? top : 0) << "field " << field;
    this->View().SetFieldValue(field, top);
    this->subject.Step(field, 1);
    EXPECT_EQ(this->View().FieldValue(field), wraps ? 0 : top) << "field " << field;
    this->subject.Step(field, -1);
    EXPECT_EQ(this->View().FieldValue(field), wraps ? top : top - 1) << "field " << field;
  }
}

TYPED_TEST_P(OperatorViewContract, FocusGoesToTheFieldTheProgramNames) {
  this->subject.Open();
  for (const Field field : {kScore1Field, kAdditionalField, kStartMinuteField, kScore2Field}) {
    this->View().FocusField(field);
    EXPECT_EQ(this->View().FocusedField(), std::optional(field)) << "field " << field;
  }
}

TYPED_TEST_P(OperatorViewContract, OnlyTheOperatorsEditsAreReportedAsHis) {
  this->subject.Open();
  for (const Field field : {kScore1Field, kAdditionalField, kStartSecondField}) {
    this->View().FocusField(field);
    this->View().SetFieldValue(field, 5);
    EXPECT_EQ(this->subject.Console().FieldBeingTyped(), std::nullopt) << "field " << field;
    this->subject.Step(field, 1);
    EXPECT_EQ(this->View().FieldValue(field), 6) << "field " << field;
    EXPECT_EQ(this->subject.Console().FieldBeingTyped(), std::optional(field)) << "field " << field;
  }
}

// One edit of a field: its value before, the keys typed over its selected text, the text they
// leave while the field still has the focus, the value the logic then reads (and publishes), and
// the text shown once the field is left.
struct TypingCase {
  Field field;
  int before;
  std::string_view keys;
  std::string_view typed;
  int served;
  std::string_view shown;
};

// A field that showed "x5-" while it served 0, or "1234" while it served 123, misled the operator.
constexpr TypingCase kTypingCases[] = {
    {kScore1Field, 0, "x5-", "5", 5, "5"},          // only digits are taken
    {kScore1Field, 0, " +5", "5", 5, "5"},
    {kScore2Field, 2, "-1", "1", 1, "1"},
    {kScore1Field, 0, "1234", "123", 123, "123"},   // no more digits than the top of the range has
    {kScore2Field, 5, "0001", "000", 0, "0"},
    {kStartHourField, 0, "99", "9", 9, "9"},        // no digit that takes the number past the range
    {kStartMinuteField, 0, "75", "7", 7, "7"},
    {kAdditionalField, 0, "100", "10", 10, "10"},
    {kScore2Field, 0, "007", "007", 7, "7"},        // leading zeros: once left, the field shows the number
    {kScore1Field, 4, "\b", "", 0, "0"},            // emptied: 0, as an up-down reads an empty buddy
    {kStartTenthsField, 3, "\b5", "5", 5, "5"},
};

TYPED_TEST_P(OperatorViewContract, TypingKeepsToTheRangeAndTheFieldShowsWhatIsServedOnceLeft) {
  this->subject.Open();
  for (const TypingCase& c : kTypingCases) {
    const std::string row = "field " + std::to_string(c.field) + ", keys \"" + std::string(c.keys) + "\"";
    this->View().SetFieldValue(c.field, c.before);
    this->subject.TypeKeys(c.field, c.keys);
    EXPECT_EQ(this->subject.Shown(c.field), c.typed) << row;
    EXPECT_EQ(this->View().FieldValue(c.field), c.served) << row;
    this->subject.Leave(c.field);
    EXPECT_EQ(this->subject.Shown(c.field), c.shown) << row;
    EXPECT_EQ(this->View().FieldValue(c.field), c.served) << row;
    const MatchState published = this->subject.Console().PublishedMatch();
    if (c.field == kScore1Field || c.field == kScore2Field) {
      EXPECT_EQ(c.field == kScore1Field ? published.score1 : published.score2, c.served) << row;
    }
  }
}

// Names come as UTF-8 and show as the very characters given, however many bytes or UTF-16 units
// each takes and whatever markup or mnemonic they look like; an empty one clears its place.
TYPED_TEST_P(OperatorViewContract, TeamNamesShowAsGiven) {
  this->subject.Open();
  // Two-byte, three-byte and four-byte characters, the last one two UTF-16 units.
  constexpr std::string_view kNames[][2] = {{"Northfield Rovers", "<b>&\"</b>"},
                                            {"\u00c5sane \u039e\u03ac\u03bd\u03b8\u03b7", "\u65e5\u672c \U0001D538"},
                                            {"", "FC & Co"},
                                            {"", ""}};
  for (const auto& [first, second] : kNames) {
    this->View().SetTeamNames(first, second);
    EXPECT_EQ(this->subject.TeamName(1), first);
    EXPECT_EQ(this->subject.TeamName(2), second);
  }
}

// The line under the scores shows the console's text as given, in every format: it is no shoot-out
// control.
TYPED_TEST_P(OperatorViewContract, StatusLineShowsAsGiven) {
  this->subject.Open();
  for (const std::string_view line : {"Half-time: 14:32 to Time 2", "Next kick: \u00c5sane & <b>Co</b>", ""}) {
    this->View().SetStatusLine(line);
    EXPECT_EQ(this->subject.StatusLine(), line);
  }
}

REGISTER_TYPED_TEST_SUITE_P(OperatorViewContract, SettingThatChangesTheTextHasRunTheFieldsHandlerBeforeItReturns,
                            SelectionAndCheckMadeByTheProgramNotifyNobody, SettingsKeepToTheFieldsRanges,
                            StepsStopAtTheEndsOrWrapAsTheTemplateSays, FocusGoesToTheFieldTheProgramNames,
                            OnlyTheOperatorsEditsAreReportedAsHis,
                            TypingKeepsToTheRangeAndTheFieldShowsWhatIsServedOnceLeft, TeamNamesShowAsGiven,
                            StatusLineShowsAsGiven);

}  // namespace velmarch::test
