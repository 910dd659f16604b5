// What every IOperatorView promises about text: the operator logic hands it UTF-8, and the operator
// reads the very characters given, however many bytes or UTF-16 units each takes. The same suite
// runs against the fake view, the Qt dialog and, under Wine, the Win32 dialog, in a format with a
// shoot-out so that the next-kick text has its control.
//
// A view's test program instantiates the suite with a subject type that offers
//   IOperatorView& View();
//   void Open();                           the dialog opens: OnInitDialog, the server on a free port
//   std::string ClockText();               the clock field's text as the operator reads it, as UTF-8
//   std::string Title();                   the window's title, as UTF-8
//   std::string StatusLine();              the line under the scores, as UTF-8
//   AskedQuestion AskAndRead(std::string_view text, std::string_view caption);
//                                          asks through View().AskYesNo; the operator reads the box
//                                          (its text and caption) and answers Yes
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "operator_view.h"
#include "scoped_format.h"

namespace velmarch::test {

// A question as the operator saw it, and what AskYesNo made of the answer.
struct AskedQuestion {
  bool yes = false;
  std::string text;
  std::string caption;
};

template <class Subject>
class OperatorViewTextContract : public ::testing::Test {
 protected:
  IOperatorView& View() { return subject.View(); }

  // First, so that the dialog is made with the shoot-out's controls.
  ScopedFormat format{"2x45+2x15+pen"};
  Subject subject;
};

TYPED_TEST_SUITE_P(OperatorViewTextContract);

// Accents, a letter of another script, a character beyond U+FFFF (an emoji as a team's short name
// on the face) and characters that look like markup.
constexpr std::string_view kTexts[] = {
    "Atl\u00e9tico Ib\u00e1\u00f1ez",
    "Pens 5-4 \U0001F981",
    "Next kick: \u00d8lstykke \u039e\u03ac\u03bd\u03b8\u03b7 \U0001F981",
    "45:00 + 01:23.4",
    "Velmarch - port 8182 is in use",
    "<b>&\"</b>",
    "",
};

TYPED_TEST_P(OperatorViewTextContract, ClockTitleAndStatusLineShowAsGiven) {
  this->subject.Open();
  for (const std::string_view text : kTexts) {
    this->View().SetClockText(text);
    EXPECT_EQ(this->subject.ClockText(), text);
    this->View().SetWindowTitle(text);
    EXPECT_EQ(this->subject.Title(), text);
    this->View().SetStatusLine(text);
    EXPECT_EQ(this->subject.StatusLine(), text);
  }
}

TYPED_TEST_P(OperatorViewTextContract, QuestionAndCaptionShowAsGiven) {
  this->subject.Open();
  constexpr std::string_view kQuestions[][2] = {{"End Time 1 now ?", "Velmarch"},
                                                {"Restart Atl\u00e9tico \U0001F981 from 00:00 ?", "Ib\u00e1\u00f1ez"}};
  for (const auto& [text, caption] : kQuestions) {
    const AskedQuestion asked = this->subject.AskAndRead(text, caption);
    EXPECT_TRUE(asked.yes);
    EXPECT_EQ(asked.text, text);
    EXPECT_EQ(asked.caption, caption);
  }
}

REGISTER_TYPED_TEST_SUITE_P(OperatorViewTextContract, ClockTitleAndStatusLineShowAsGiven,
                            QuestionAndCaptionShowAsGiven);

}  // namespace velmarch::test
