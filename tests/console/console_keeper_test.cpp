// Remote commands with a journal keeping the match: the reply waits until the change is on disk,
// it is a 503 when the change could not be kept, and while the journal cannot be saved a command
// is refused before it changes anything. Used to be: a 200 went out before the journal was saved.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "change_keeper.h"
#include "console_harness.h"
#include "control_apply.h"

namespace velmarch::test {
namespace {

using enum ControlTarget;
using enum ControlOperation;

// A journal that the test saves by hand: it records what waits and tells it when told to.
class HeldKeeper : public IChangeKeeper {
 public:
  bool Keeping() const override { return keeping; }
  void WhenKept(std::uint64_t revision, std::function<void(bool kept)> done) override {
    waits.emplace_back(revision, std::move(done));
  }
  // Settles every wait as saved or failed.
  void Settle(bool kept) {
    for (const auto& [revision, done] : std::exchange(waits, {})) done(kept);
  }

  bool keeping = true;
  std::vector<std::pair<std::uint64_t, std::function<void(bool)>>> waits;
};

// Submits command as the server thread would and lets the UI thread apply it; the ticket.
std::shared_ptr<RecordingTicket> Submit(ConsoleHarness& h, const ControlCommand& command) {
  auto ticket = std::make_shared<RecordingTicket>();
  h.console.SubmitControl(command, ticket);
  EXPECT_EQ(h.view.RunPosted(), 1U);
  return ticket;
}

class ConsoleKeeper : public ::testing::Test {
 protected:
  void SetUp() override {
    h.console.SetChangeKeeper(&keeper);
    h.Open();
  }
  HeldKeeper keeper;
  ConsoleHarness h;
};

TEST_F(ConsoleKeeper, AnAppliedCommandIsAnsweredOnlyOnceItsPublicationIsKept) {
  const auto ticket = Submit(h, Command(kScore1, kAdd, 1));

  EXPECT_EQ(h.view.FieldValue(kScore1Field), 1);
  EXPECT_FALSE(ticket->outcome);
  ASSERT_EQ(keeper.waits.size(), 1U);
  EXPECT_EQ(keeper.waits.front().first, h.console.PublishedRevision());
  keeper.Settle(true);
  ASSERT_TRUE(ticket->outcome);
  EXPECT_EQ(ticket->outcome->verdict, ControlVerdict::kApplied);
}

TEST_F(ConsoleKeeper, ARecordedEventKeepsItsIdThroughTheWait) {
  Submit(h, Command(kPeriod, kSet, 1));
  keeper.Settle(true);
  EventCommand goal;
  goal.type = EventType::kGoal;
  goal.team = 2;
  const auto recorded = Submit(h, EventControl(goal));
  keeper.Settle(true);
  ASSERT_TRUE(recorded->outcome);
  EXPECT_EQ(recorded->outcome->verdict, ControlVerdict::kApplied);
  EXPECT_GT(recorded->outcome->eventId, 0);
}

TEST_F(ConsoleKeeper, AChangeThatCouldNotBeKeptIsAnswered503) {
  const auto ticket = Submit(h, Command(kScore2, kSet, 3));
  keeper.Settle(false);
  ASSERT_TRUE(ticket->outcome);
  EXPECT_EQ(ticket->outcome->verdict, ControlVerdict::kBusy);
  EXPECT_EQ(ticket->outcome->refusal.sentence, "The journal cannot be saved; the change shows on the desk but is not kept.");
}

TEST_F(ConsoleKeeper, WhileTheJournalCannotBeSavedCommandsChangeNothing) {
  keeper.keeping = false;
  const std::uint64_t revision = h.console.PublishedRevision();
  const auto ticket = Submit(h, Command(kScore1, kAdd, 1));
  ASSERT_TRUE(ticket->outcome);
  EXPECT_EQ(ticket->outcome->verdict, ControlVerdict::kBusy);
  EXPECT_EQ(ticket->outcome->refusal.sentence, "The journal cannot be saved; nothing was changed.");
  EXPECT_EQ(h.view.FieldValue(kScore1Field), 0);
  EXPECT_EQ(h.console.PublishedRevision(), revision);
  EXPECT_TRUE(keeper.waits.empty());
}

TEST_F(ConsoleKeeper, ARefusedCommandIsAnsweredAtOnceWithoutWaiting) {
  const auto ticket = Submit(h, Command(kScore1, kAdd, -1));
  ASSERT_TRUE(ticket->outcome);
  EXPECT_EQ(ticket->outcome->verdict, ControlVerdict::kInvalid);
  EXPECT_TRUE(keeper.waits.empty());
}

}  // namespace
}  // namespace velmarch::test
