// Remote commands on the operator logic: applied on the UI thread through the controls as the
// operator's own action, refused whole (nothing changes) when a result leaves its field's range,
// held off while the period question is open, and never applied once the server has given up.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "console_harness.h"
#include "local_instant.h"

namespace velmarch::test {
namespace {

// A ticket as the server holds one: claimable once unless the server already gave up.
class RecordingTicket : public ControlTicket {
 public:
  bool Claim() override { return !givenUp && !claimed.exchange(true); }
  void Complete(const ControlOutcome& result) override { outcome = result; }

  bool givenUp = false;
  std::atomic<bool> claimed{false};
  std::optional<ControlOutcome> outcome;
};

// Submits one command as the server thread would and lets the UI thread run it.
ControlOutcome Apply(ConsoleHarness& h, ControlTarget target, ControlOperation operation, std::int64_t value) {
  auto ticket = std::make_shared<RecordingTicket>();
  h.console.SubmitControl({target, operation, value, false, std::nullopt}, ticket);
  EXPECT_EQ(h.view.RunPosted(), 1U);
  return ticket->outcome.value_or(ControlOutcome{-1, "not completed"});
}

using enum ControlTarget;
using enum ControlOperation;

TEST(ConsoleRemote, ScoresChangeTheFieldAndPublishLikeTheOperator) {
  ConsoleHarness h;
  h.Open();

  EXPECT_EQ(Apply(h, kScore1, kAdd, 1).status, 200);
  EXPECT_EQ(Apply(h, kScore2, kSet, 3).status, 200);
  EXPECT_EQ(Apply(h, kScore2, kAdd, -1).status, 200);

  EXPECT_EQ(h.view.FieldValue(kScore1Field), 1);
  EXPECT_EQ(h.view.FieldValue(kScore2Field), 2);
  EXPECT_EQ(h.published, (std::vector<MatchState>{{.score1 = 1}, {.score1 = 1, .score2 = 3}, {.score1 = 1, .score2 = 2}}));
  // The operator's next step starts from what the command left in the field.
  h.view.Type(kScore1Field, h.view.FieldValue(kScore1Field) + 1);
  EXPECT_EQ(h.Last(), (MatchState{.score1 = 2, .score2 = 2}));
}

TEST(ConsoleRemote, ResultsOutsideAFieldAreRefusedAndChangeNothing) {
  struct Case {
    ControlTarget target;
    ControlOperation operation;
    std::int64_t value;
    std::string error;
  };
  const Case cases[] = {
      {kScore1, kAdd, -1, "Score 1 must stay between 0 and 999."},
      {kScore2, kSet, 1000, "Score 2 must stay between 0 and 999."},
      {kScore1, kAdd, INT64_MAX, "Score 1 must stay between 0 and 999."},
      {kScore1, kAdd, INT64_MIN, "Score 1 must stay between 0 and 999."},
      {kAdditional, kSet, 100, "Additional time must stay between 0 and 99."},
      {kAdditional, kSet, -1, "Additional time must stay between 0 and 99."},
      {kPeriod, kSet, 3, "The period must be 0 (No time), 1 (Time 1) or 2 (Time 2)."},
      {kPeriod, kSet, -1, "The period must be 0 (No time), 1 (Time 1) or 2 (Time 2)."},
      {kStart, kAdd, INT64_MAX, "The start time cannot move that far."},
      {kStart, kAdd, -1'000'000'000'000, "The start time cannot move that far."},
  };
  for (const Case& c : cases) {
    ConsoleHarness h;
    h.Open();
    const std::vector<int> fieldsBefore = h.StartFields();

    const ControlOutcome outcome = Apply(h, c.target, c.operation, c.value);

    EXPECT_EQ(outcome.status, 400) << c.error;
    EXPECT_EQ(outcome.error, c.error);
    EXPECT_TRUE(h.published.empty()) << c.error;
    EXPECT_EQ(h.view.FieldValue(kScore1Field), 0);
    EXPECT_EQ(h.StartFields(), fieldsBefore);
  }
}

TEST(ConsoleRemote, AdditionalMinutesAreSetAndAnnounced) {
  ConsoleHarness h;
  h.Open();

  EXPECT_EQ(Apply(h, kAdditional, kSet, 4).status, 200);

  EXPECT_EQ(h.view.FieldValue(kAdditionalField), 4);
  EXPECT_EQ(h.published, (std::vector<MatchState>{{.additionalMinutes = 4}}));
}

TEST(ConsoleRemote, APeriodStartsWithoutTheQuestionAndEndsWithZero) {
  ConsoleHarness h;
  h.Open();
  h.clock.Set(OnMatchDay(15, 0, 0, 420));

  EXPECT_EQ(Apply(h, kPeriod, kSet, 2).status, 200);

  EXPECT_TRUE(h.view.questions.empty());
  EXPECT_EQ(h.view.selection, 2);
  EXPECT_EQ(h.Last().period, 2);
  EXPECT_EQ(h.StartFields(), (std::vector<int>{15, 0, 0, 4}));
  h.clock.Set(OnMatchDay(15, 1, 0, 400));
  EXPECT_EQ(h.console.GetState(), "0 0 2760 0 0");

  EXPECT_EQ(Apply(h, kPeriod, kSet, 0).status, 200);
  EXPECT_EQ(h.view.selection, 0);
  EXPECT_EQ(h.console.GetState(), "0 0 0 0 0");
}

TEST(ConsoleRemote, TheStartMovesByTenthsThroughTheStartTimeFields) {
  ConsoleHarness h;
  h.Open();
  h.clock.Set(OnMatchDay(23, 59, 59, 500));
  ASSERT_EQ(Apply(h, kPeriod, kSet, 1).status, 200);

  EXPECT_EQ(Apply(h, kStart, kAdd, 10).status, 200);

  // Across midnight the date follows: the start is the next day's first half second.
  EXPECT_EQ(h.StartFields(), (std::vector<int>{0, 0, 0, 5}));
  EXPECT_EQ(h.Last().start, OnMatchDay(23, 59, 59, 500) + 10'000'000);
  h.clock.Set(OnMatchDay(23, 59, 59, 500) + 10'000'000 + 600'000'000);
  EXPECT_EQ(h.console.GetState(), "0 0 60 0 0");

  EXPECT_EQ(Apply(h, kStart, kAdd, -15).status, 200);
  EXPECT_EQ(h.StartFields(), (std::vector<int>{23, 59, 59, 0}));
}

TEST(ConsoleRemote, CommandsWaitWhileTheOperatorIsAskedAboutThePeriod) {
  ConsoleHarness h;
  h.Open();
  std::optional<ControlOutcome> duringQuestion;
  h.view.whileAsked = [&] { duringQuestion = Apply(h, kScore1, kAdd, 1); };

  h.view.Choose(1);

  ASSERT_TRUE(duringQuestion);
  EXPECT_EQ(duringQuestion->status, 409);
  EXPECT_EQ(h.view.FieldValue(kScore1Field), 0);
  h.view.whileAsked = nullptr;
  EXPECT_EQ(Apply(h, kScore1, kAdd, 1).status, 200);
}

TEST(ConsoleRemote, ACommandTheServerGaveUpOnIsNeverApplied) {
  ConsoleHarness h;
  h.Open();
  auto ticket = std::make_shared<RecordingTicket>();
  h.console.SubmitControl({kScore1, kAdd, 1, false, std::nullopt}, ticket);
  ticket->givenUp = true;

  h.view.RunPosted();

  EXPECT_FALSE(ticket->outcome);
  EXPECT_EQ(h.view.FieldValue(kScore1Field), 0);
  EXPECT_TRUE(h.published.empty());
}

// Commands from another thread while the operator edits: every change lands once, in some order,
// and nothing races (run under ThreadSanitizer).
TEST(ConsoleRemote, CommandsFromTheServerThreadMeetOperatorEditsSafely) {
  ConsoleHarness h;
  h.Open();
  constexpr int kCommands = 200;
  std::vector<std::shared_ptr<RecordingTicket>> tickets(kCommands);
  std::thread server([&] {
    for (auto& ticket : tickets) {
      ticket = std::make_shared<RecordingTicket>();
      h.console.SubmitControl({kScore1, kAdd, 1, false, std::nullopt}, ticket);
      (void)h.console.GetState();
    }
  });
  int applied = 0;
  for (int edit = 0; applied < kCommands; ++edit) {
    h.view.Type(kScore2Field, edit % 999);
    applied += static_cast<int>(h.view.RunPosted());
  }
  server.join();

  EXPECT_EQ(h.view.FieldValue(kScore1Field), kCommands);
  EXPECT_EQ(h.Last().score1, kCommands);
  for (const auto& ticket : tickets) EXPECT_EQ(ticket->outcome->status, 200);
}

}  // namespace
}  // namespace velmarch::test
