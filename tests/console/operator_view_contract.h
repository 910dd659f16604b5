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
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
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

REGISTER_TYPED_TEST_SUITE_P(OperatorViewContract, SettingThatChangesTheTextHasRunTheFieldsHandlerBeforeItReturns,
                            SelectionAndCheckMadeByTheProgramNotifyNobody, SettingsKeepToTheFieldsRanges,
                            StepsStopAtTheEndsOrWrapAsTheTemplateSays, FocusGoesToTheFieldTheProgramNames,
                            OnlyTheOperatorsEditsAreReportedAsHis);

}  // namespace velmarch::test
