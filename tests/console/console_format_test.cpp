// The operator logic under a --format: the period box's entries, the end question and the remote
// period range named after them, and a whole match of two halves, extra time and a shoot-out as
// the feeds and the dialog show it.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "console_harness.h"
#include "control_apply.h"
#include "dialog_template.h"
#include "local_instant.h"
#include "loopback_http.h"
#include "scoped_format.h"

namespace velmarch::test {
namespace {

using enum ControlTarget;
using enum ControlOperation;

// The clock face with /state served at the same instant.
using Face = std::pair<std::wstring, std::string>;
// The kick buttons enabled, the undo button enabled, the next-kick text.
using ButtonStates = std::tuple<bool, bool, std::string>;

TEST(ConsoleFormat, ThePeriodBoxListsTheFormatsEntries) {
  struct Case {
    const char* format;
    std::vector<std::wstring> entries;
  };
  const Case cases[] = {
      {"2x45", {L"No time", L"Time 1", L"Time 2"}},
      {"1x30", {L"No time", L"Time 1"}},
      {"4x10+pen", {L"No time", L"Time 1", L"Time 2", L"Time 3", L"Time 4", L"Penalties"}},
      {"2x40+2x10+pen", {L"No time", L"Time 1", L"Time 2", L"Extra 1", L"Extra 2", L"Penalties"}},
  };
  for (const Case& c : cases) {
    ScopedFormat format(c.format);
    EXPECT_EQ(PeriodEntries(), c.entries) << c.format;
  }
}

TEST(ConsoleFormat, TheEndQuestionNamesTheRunningPeriod) {
  struct Case {
    Period period;
    std::wstring question;
  };
  const Case cases[] = {
      {1, L"End Time 1 now ?"}, {3, L"End Extra 1 now ?"}, {4, L"End Extra 2 now ?"}, {5, L"End Penalties now ?"}};
  ScopedFormat format("2x40+2x10+pen");
  for (const Case& c : cases) {
    ConsoleHarness h;
    h.Open();
    h.view.Choose(c.period);
    h.view.questions.clear();

    h.view.Choose(0);

    ASSERT_EQ(h.view.questions.size(), 1u) << c.period;
    EXPECT_EQ(h.view.questions[0].text, c.question);
    EXPECT_EQ(h.Last().period, 0);
  }
}

// The refusal lists every entry of the format, so a remote user sees what the dialog offers.
TEST(ConsoleFormat, ARemotePeriodTheFormatLacksIsRefusedNamingItsEntries) {
  struct Case {
    const char* format;
    std::int64_t period;
    ControlVerdict verdict;
    std::string error;
  };
  const Case cases[] = {
      {"2x45", 3, ControlVerdict::kInvalid, "The period must be 0 (No time), 1 (Time 1) or 2 (Time 2)."},
      {"1x30", 2, ControlVerdict::kInvalid, "The period must be 0 (No time) or 1 (Time 1)."},
      {"2x40+2x10+pen", 6, ControlVerdict::kInvalid,
       "The period must be 0 (No time), 1 (Time 1), 2 (Time 2), 3 (Extra 1), 4 (Extra 2) or 5 (Penalties)."},
      {"2x40+2x10+pen", -1, ControlVerdict::kInvalid,
       "The period must be 0 (No time), 1 (Time 1), 2 (Time 2), 3 (Extra 1), 4 (Extra 2) or 5 (Penalties)."},
      {"2x40+2x10+pen", 5, ControlVerdict::kApplied, ""},
      {"4x10", 4, ControlVerdict::kApplied, ""},
  };
  for (const Case& c : cases) {
    ScopedFormat format(c.format);
    ConsoleHarness h;
    h.Open();

    const ControlOutcome outcome = Apply(h, kPeriod, kSet, c.period);

    EXPECT_EQ(outcome.verdict, c.verdict) << c.format << ' ' << c.period;
    EXPECT_EQ(outcome.error, c.error);
    EXPECT_EQ(h.console.PublishedMatch().period, c.verdict == ControlVerdict::kApplied ? c.period : 0);
  }
}

// A whole match as the operator plays it: the face and /state follow each period's place in the
// match, the shoot-out's kicks show on the face and in /match.json, and the score fields stay.
class ConsoleFormatMatch : public ::testing::Test {
 protected:
  // Starts period at the time of day given, answering the question with Yes.
  void Start(Period period, LocalTicks at) {
    h.clock.Set(at);
    h.view.Choose(period);
  }
  // The face one tick at the time of day given, and /state served then.
  Face FaceAndState(LocalTicks at) {
    h.clock.Set(at);
    h.view.Tick();
    return {h.view.clockText, GetBody(h.console.ServerPort(), "/state").value_or("no reply")};
  }
  std::string MatchDocument() { return GetBody(h.console.ServerPort(), "/match.json").value_or("no reply"); }
  // The kick buttons' and the undo button's states and the next-kick text, as one value to compare.
  ButtonStates Buttons() const {
    return {h.view.kicksEnabled, h.view.undoEnabled, h.view.statusLine};
  }

  ScopedFormat format{"2x40+2x10+pen"};
  ConsoleHarness h;
};

TEST_F(ConsoleFormatMatch, TwoHalvesExtraTimeAndAShootoutToItsDecision) {
  h.Open();
  EXPECT_EQ(h.view.shootoutShown, std::optional(true));
  EXPECT_EQ(Buttons(), ButtonStates(false, false, ""));

  Start(1, OnMatchDay(15, 0, 0));
  EXPECT_EQ(FaceAndState(OnMatchDay(15, 40, 5)), Face(L"40:00 + 00:05.0", "0 0 2400 5 0"));
  Start(2, OnMatchDay(15, 55, 0));
  h.view.Type(kScore1Field, 1);
  h.view.Type(kScore2Field, 1);
  EXPECT_EQ(FaceAndState(OnMatchDay(16, 20, 0)), Face(L"65:00.0", "1 1 3900 0 0"));
  Start(3, OnMatchDay(16, 40, 0));
  EXPECT_EQ(FaceAndState(OnMatchDay(16, 50, 5)), Face(L"90:00 + 00:05.0", "1 1 5400 5 0"));
  EXPECT_NE(MatchDocument().find(R"("periodName":"Extra 1")"), std::string::npos) << MatchDocument();
  Start(4, OnMatchDay(16, 52, 0));
  EXPECT_EQ(FaceAndState(OnMatchDay(17, 2, 0)), Face(L"100:00.0", "1 1 6000 0 0"));
  EXPECT_EQ(Buttons(), ButtonStates(false, false, ""));

  h.published.clear();
  Start(5, OnMatchDay(17, 5, 0));
  EXPECT_EQ(h.view.questions.back().text, L"Start period now ?");
  ASSERT_EQ(h.published.size(), 1u);
  EXPECT_EQ(h.Last().period, 5);
  EXPECT_EQ(h.Last().shootout, (Shootout{.begun = true}));
  EXPECT_EQ(FaceAndState(OnMatchDay(17, 6, 0)), Face(L"Pens 0-0", "1 1 6000 0 0"));
  EXPECT_EQ(Buttons(), ButtonStates(true, false, "First kick: either team"));

  // Team 1 wins 4-3 after five kicks each; the order is the operator's, here the usual one.
  struct KickStep {
    const char* button;
    const wchar_t* face;
    ButtonStates after;
  };
  const KickStep kicks[] = {
      {"IDC_KICK1_SCORED", L"Pens 1-0", {true, true, "Next kick: Team 2"}},
      {"IDC_KICK2_SCORED", L"Pens 1-1", {true, true, "Next kick: Team 1"}},
      {"IDC_KICK1_SCORED", L"Pens 2-1", {true, true, "Next kick: Team 2"}},
      {"IDC_KICK2_MISSED", L"Pens 2-1", {true, true, "Next kick: Team 1"}},
      {"IDC_KICK1_SCORED", L"Pens 3-1", {true, true, "Next kick: Team 2"}},
      {"IDC_KICK2_SCORED", L"Pens 3-2", {true, true, "Next kick: Team 1"}},
      {"IDC_KICK1_MISSED", L"Pens 3-2", {true, true, "Next kick: Team 2"}},
      {"IDC_KICK2_SCORED", L"Pens 3-3", {true, true, "Next kick: Team 1"}},
      {"IDC_KICK1_SCORED", L"Pens 4-3", {true, true, "Next kick: Team 2"}},
      {"IDC_KICK2_MISSED", L"Pens 4-3 Team 1", {false, true, "Full time"}},
  };
  for (std::size_t i = 0; i < std::size(kicks); ++i) {
    h.published.clear();
    h.view.ClickShootout(kicks[i].button);
    ASSERT_EQ(h.published.size(), 1u) << kicks[i].button << " #" << i;
    EXPECT_EQ(h.Last().shootout.kicks.size(), i + 1);
    EXPECT_EQ(FaceAndState(OnMatchDay(17, 7, 0)), Face(kicks[i].face, "1 1 6000 0 0")) << i;
    EXPECT_EQ(Buttons(), kicks[i].after) << i;
  }
  const std::string decided = MatchDocument();
  EXPECT_NE(decided.find(R"("clock":"Pens 4-3 Team 1")"), std::string::npos) << decided;
  EXPECT_NE(decided.find(R"("score1":1,"score2":1)"), std::string::npos) << decided;
  EXPECT_NE(decided.find(R"("periodName":"Penalties")"), std::string::npos) << decided;
  EXPECT_NE(decided.find(R"("shootout":{"kicks1":["scored","scored","scored","missed","scored"],)"
                         R"("kicks2":["scored","missed","scored","scored","missed"],"goals1":4,"goals2":3,)"
                         R"("next":1,"decided":true,"winner":1,"first":1})"),
            std::string::npos)
      << decided;

  // A kick after the decision changes nothing, even when its handler is reached.
  h.published.clear();
  h.console.OnKick2Scored();
  EXPECT_TRUE(h.published.empty());

  // Undo reopens the shoot-out: Team 2's fifth kick is to be taken again.
  h.view.ClickShootout("IDC_UNDO_KICK");
  ASSERT_EQ(h.published.size(), 1u);
  EXPECT_EQ(FaceAndState(OnMatchDay(17, 8, 0)).first, L"Pens 4-3");
  EXPECT_EQ(Buttons(), ButtonStates(true, true, "Next kick: Team 2"));
  h.view.ClickShootout("IDC_KICK2_MISSED");
  EXPECT_EQ(FaceAndState(OnMatchDay(17, 9, 0)).first, L"Pens 4-3 Team 1");

  // Ending the period keeps the result in the feeds; no more kicks are taken.
  h.published.clear();
  h.view.Choose(0);
  EXPECT_EQ(h.view.questions.back().text, L"End Penalties now ?");
  ASSERT_EQ(h.published.size(), 1u);
  EXPECT_EQ(h.Last().shootout.kicks.size(), 10u);
  EXPECT_EQ(FaceAndState(OnMatchDay(17, 10, 0)), Face(L"---", "1 1 0 0 0"));
  EXPECT_EQ(Buttons(), ButtonStates(false, false, "Full time"));
  EXPECT_NE(MatchDocument().find(R"("decided":true,"winner":1,"first":1})"), std::string::npos);
}

}  // namespace
}  // namespace velmarch::test
