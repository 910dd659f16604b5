// Remote commands on the operator logic: applied on the UI thread through the controls as the
// operator's own action, refused whole (nothing changes) when a result leaves its field's range,
// held off while the period question is open, and never applied once the server has given up.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "console_harness.h"
#include "control_apply.h"
#include "local_instant.h"

namespace velmarch::test {
namespace {

using enum ControlTarget;
using enum ControlOperation;

// Setting period while it runs, with the restart the body asks for.
ControlCommand Restart(Period period) {
  ControlCommand command = Command(kPeriod, kSet, period);
  command.restart = true;
  return command;
}

TEST(ConsoleRemote, ScoresChangeTheFieldAndPublishLikeTheOperator) {
  ConsoleHarness h;
  h.Open();

  // kAdd works on the field's current value and kSet replaces it: score 1 goes 0 + 1 = 1, score 2
  // goes to 3 and then 3 - 1 = 2. Three commands make three publications, and the later ones carry
  // score 1 along.
  EXPECT_EQ(Apply(h, kScore1, kAdd, 1).verdict, ControlVerdict::kApplied);
  EXPECT_EQ(Apply(h, kScore2, kSet, 3).verdict, ControlVerdict::kApplied);
  EXPECT_EQ(Apply(h, kScore2, kAdd, -1).verdict, ControlVerdict::kApplied);

  EXPECT_EQ(h.view.FieldValue(kScore1Field), 1);
  EXPECT_EQ(h.view.FieldValue(kScore2Field), 2);
  EXPECT_EQ(WithoutRecords(h.published),
            (std::vector<MatchState>{{.score1 = 1}, {.score1 = 1, .score2 = 3}, {.score1 = 1, .score2 = 2}}));
  // The operator's next step starts from what the command left in the field.
  h.view.Type(kScore1Field, h.view.FieldValue(kScore1Field) + 1);
  EXPECT_EQ(WithoutRecords(h.Last()), (MatchState{.score1 = 2, .score2 = 2}));
}

TEST(ConsoleRemote, ResultsOutsideAFieldAreRefusedAndChangeNothing) {
  struct Case {
    ControlTarget target;
    ControlOperation operation;
    std::int64_t value;
    std::string error;
  };
  // The small values lie just past a limit, such as 0 - 1 or 1000 against 999. The extreme ones
  // must be refused without wrapping around. The last one moves the start back about 3,170 years:
  // in ticks that is -10^18, which still fits 64 bits, so a check for overflow alone would let it
  // through.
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
    // A fresh console for each row, so that one row's outcome cannot affect the next.
    ConsoleHarness h;
    h.Open();
    // With no period running, the kStart rows would be refused as a conflict before their distance
    // mattered. Starting Time 1 makes the range the only reason left.
    ASSERT_EQ(Apply(h, kPeriod, kSet, 1).verdict, ControlVerdict::kApplied);
    h.published.clear();
    const std::vector<int> fieldsBefore = h.StartFields();

    const ControlOutcome outcome = Apply(h, c.target, c.operation, c.value);

    // kInvalid marks a value that cannot be accepted, while kConflict is used when the match or
    // the operator stands in the way at that moment.
    EXPECT_EQ(outcome.verdict, ControlVerdict::kInvalid) << c.error;
    EXPECT_EQ(outcome.refusal.sentence, c.error);
    EXPECT_TRUE(h.published.empty()) << c.error;
    EXPECT_EQ(h.view.FieldValue(kScore1Field), 0);
    EXPECT_EQ(h.StartFields(), fieldsBefore);
  }
}

TEST(ConsoleRemote, AdditionalMinutesAreSetAndAnnounced) {
  ConsoleHarness h;
  h.Open();

  // The command needs no button click: it fills the field and publishes in one step, where typing
  // by the operator does only the first.
  EXPECT_EQ(Apply(h, kAdditional, kSet, 4).verdict, ControlVerdict::kApplied);

  EXPECT_EQ(h.view.FieldValue(kAdditionalField), 4);
  EXPECT_EQ(h.published, (std::vector<MatchState>{{.additionalMinutes = 4}}));
}

TEST(ConsoleRemote, APeriodStartsWithoutTheQuestionAndEndsWithZero) {
  ConsoleHarness h;
  h.Open();
  h.clock.Set(OnMatchDay(15, 0, 0, 420));

  EXPECT_EQ(Apply(h, kPeriod, kSet, 2).verdict, ControlVerdict::kApplied);

  EXPECT_TRUE(h.view.questions.empty());
  EXPECT_EQ(h.view.selection, 2);
  EXPECT_EQ(h.Last().period, 2);
  // The kick-off at 15:00:00.420 is cut to its tenth, so the last field shows 4.
  EXPECT_EQ(h.StartFields(), (std::vector<int>{15, 0, 0, 4}));
  h.clock.Set(OnMatchDay(15, 1, 0, 400));
  // One minute after the stored kick-off of 15:00:00.4. Time 2 starts counting at 45 minutes, so
  // 2700 + 60 = 2760.
  EXPECT_EQ(h.console.GetState(), "0 0 2760 0 0");

  EXPECT_EQ(Apply(h, kPeriod, kSet, 0).verdict, ControlVerdict::kApplied);
  EXPECT_EQ(h.view.selection, 0);
  EXPECT_EQ(h.console.GetState(), "0 0 0 0 0");
}

TEST(ConsoleRemote, TheStartMovesByTenthsThroughTheStartTimeFields) {
  ConsoleHarness h;
  h.Open();
  h.clock.Set(OnMatchDay(23, 59, 59, 500));
  ASSERT_EQ(Apply(h, kPeriod, kSet, 1).verdict, ControlVerdict::kApplied);

  // The value counts tenths of a second: 10 moves the start by one second, from 23:59:59.5 to
  // 00:00:00.5.
  EXPECT_EQ(Apply(h, kStart, kAdd, 10).verdict, ControlVerdict::kApplied);

  // Across midnight the date follows: the start is the next day's first half second.
  EXPECT_EQ(h.StartFields(), (std::vector<int>{0, 0, 0, 5}));
  // A tick is 100 ns, so 10,000,000 ticks are the one second moved. The fields alone cannot tell
  // the next day from the same day's start, which would be almost 24 hours earlier; this
  // comparison can.
  EXPECT_EQ(h.Last().start, OnMatchDay(23, 59, 59, 500) + 10'000'000);
  // 600,000,000 ticks are 60 seconds after the moved start, hence the 60 reported next. Had the
  // date stayed behind, a whole day would be added to the elapsed time.
  h.clock.Set(OnMatchDay(23, 59, 59, 500) + 10'000'000 + 600'000'000);
  EXPECT_EQ(h.console.GetState(), "0 0 60 0 0");

  // 15 tenths back from 00:00:00.5 is 23:59:59.0, which crosses midnight the other way.
  EXPECT_EQ(Apply(h, kStart, kAdd, -15).verdict, ControlVerdict::kApplied);
  EXPECT_EQ(h.StartFields(), (std::vector<int>{23, 59, 59, 0}));
}

// A command sent while a period question is open, and what becomes of it.
struct AskedCase {
  const char* name;
  ControlCommand command;
  ControlVerdict verdict;
};

void PrintTo(const AskedCase& c, std::ostream* out) { *out << c.name; }

class ConsoleRemoteWhileAsked : public ::testing::TestWithParam<AskedCase> {};

// The question decides the period, the kick-off and the shoot-out; a goal scored meanwhile must still count.
TEST_P(ConsoleRemoteWhileAsked, OnlyPeriodKickOffAndShootoutCommandsWaitForTheAnswer) {
  const AskedCase& c = GetParam();
  ConsoleHarness h;
  h.Open();
  h.clock.Set(OnMatchDay(15, 0, 0));
  // Time 1 is started before the hook is installed, so the command is sent only from the question
  // that choosing Time 2 raises.
  h.view.Choose(1);
  std::optional<ControlOutcome> duringQuestion;
  // Runs inside the Choose call below, while its question is still unanswered, so the command
  // meets a period change that is only half done.
  h.view.whileAsked = [&] { duringQuestion = Apply(h, c.command); };
  h.published.clear();

  h.view.Choose(2);

  // Empty if no question was asked; the test must stop then, because the outcome is dereferenced
  // next.
  ASSERT_TRUE(duringQuestion);
  EXPECT_EQ(duringQuestion->verdict, c.verdict);
  if (c.verdict == ControlVerdict::kConflict) {
    EXPECT_EQ(duringQuestion->refusal.sentence, "The operator is answering \"Start period now ?\" in the dialog; try again.");
  }
  // The answer's publication carries what the command changed.
  EXPECT_EQ(h.published.size(), c.verdict == ControlVerdict::kApplied ? 2u : 1u);
  // The operator's choice goes through whatever became of the command. An applied command
  // publishes first and the answer second, which makes two; a refused one leaves only the
  // answer's.
  EXPECT_EQ(h.Last().period, 2);
  // The two accepted commands each bring one value from 0 to 1, so a single sum serves both. It
  // also shows that the later period start did not overwrite the change with values read before
  // the question.
  EXPECT_EQ(h.Last().score1 + h.Last().additionalMinutes, c.verdict == ControlVerdict::kApplied ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Commands, ConsoleRemoteWhileAsked,
                         ::testing::Values(AskedCase{"Score1", Command(kScore1, kAdd, 1), ControlVerdict::kApplied},
                                           AskedCase{"Additional", Command(kAdditional, kSet, 1), ControlVerdict::kApplied},
                                           AskedCase{"Period", Command(kPeriod, kSet, 0), ControlVerdict::kConflict},
                                           AskedCase{"KickOff", Command(kStart, kAdd, 10), ControlVerdict::kConflict},
                                           AskedCase{"Kick", KickCommand(1, KickResult::kScored), ControlVerdict::kConflict}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ConsoleRemote, CommandsWaitWhileTheOperatorIsAskedToEndThePeriod) {
  ConsoleHarness h;
  h.Open();
  h.view.Choose(2);
  std::optional<ControlOutcome> duringQuestion;
  h.view.whileAsked = [&] { duringQuestion = Apply(h, kPeriod, kSet, 1); };
  // The operator declines to end Time 2. Since the command asking for Time 1 was refused as well,
  // the period must still be 2 afterwards.
  h.view.answer = false;

  h.view.Choose(0);

  ASSERT_TRUE(duringQuestion);
  EXPECT_EQ(duringQuestion->verdict, ControlVerdict::kConflict);
  EXPECT_EQ(duringQuestion->refusal.sentence, "The operator is answering \"End Time 2 now ?\" in the dialog; try again.");
  EXPECT_EQ(h.console.PublishedMatch().period, 2);
}

// A double press on a button that starts a period must not restart the half that runs.
TEST(ConsoleRemote, ThePeriodThatRunsRestartsOnlyWhenAsked) {
  struct Case {
    Period running;
    ControlCommand command;
    ControlVerdict verdict;
    std::string error;
    // The kick-off expected after the command: 15:00 if the running period was left alone, 15:20
    // if one started now, and 0 if none ever started.
    LocalTicks start;
  };
  // Only setting the period that already runs, without the restart flag, is refused. Changing from
  // Time 1 to Time 2 needs no flag. Setting 0 when nothing runs is accepted too and still counts
  // as one publication.
  const Case cases[] = {
      {1, Command(kPeriod, kSet, 1), ControlVerdict::kConflict, "Time 1 is already running", OnMatchDay(15, 0, 0)},
      {2, Command(kPeriod, kSet, 2), ControlVerdict::kConflict, "Time 2 is already running", OnMatchDay(15, 0, 0)},
      {1, Restart(1), ControlVerdict::kApplied, "", OnMatchDay(15, 20, 0)},
      {1, Command(kPeriod, kSet, 2), ControlVerdict::kApplied, "", OnMatchDay(15, 20, 0)},
      {0, Command(kPeriod, kSet, 0), ControlVerdict::kApplied, "", 0},
  };
  for (const Case& c : cases) {
    ConsoleHarness h;
    h.Open();
    h.clock.Set(OnMatchDay(15, 0, 0));
    if (c.running != 0) {
      ASSERT_EQ(Apply(h, kPeriod, kSet, c.running).verdict, ControlVerdict::kApplied);
    }
    // Twenty minutes on, so that a restart gives a start different from the one already stored.
    h.clock.Set(OnMatchDay(15, 20, 0));
    h.published.clear();

    const ControlOutcome outcome = Apply(h, c.command);

    EXPECT_EQ(outcome.verdict, c.verdict) << c.command.value;
    EXPECT_EQ(outcome.refusal.sentence, c.error);
    EXPECT_EQ(h.published.size(), c.verdict == ControlVerdict::kApplied ? 1u : 0u);
    EXPECT_EQ(h.console.PublishedMatch().start, c.start);
  }
}

TEST(ConsoleRemote, TheKickOffCannotMoveWithNoPeriodRunning) {
  ConsoleHarness h;
  h.Open();

  // The same +10 is valid while a period runs, so this is a conflict with the state of the match
  // and not an invalid value. The start fields must stay at zero and not become one second past
  // midnight.
  const ControlOutcome outcome = Apply(h, kStart, kAdd, 10);

  EXPECT_EQ(outcome.verdict, ControlVerdict::kConflict);
  EXPECT_EQ(outcome.refusal.sentence, "No period is running; there is no kick-off to move.");
  EXPECT_TRUE(h.published.empty());
  EXPECT_EQ(h.StartFields(), (std::vector<int>{0, 0, 0, 0}));
}

// A command based on a view of the match that has changed since is refused; one based on the
// current view, or sent without If-Match, is applied.
TEST(ConsoleRemote, IfMatchMustNameTheCurrentRevision) {
  ConsoleHarness h;
  h.Open();
  ASSERT_EQ(Apply(h, kScore1, kAdd, 1).verdict, ControlVerdict::kApplied);
  const std::uint64_t seen = h.console.GetMatchSnapshot().revision;
  // The first publication of a new console has revision 1; the steps below count on from it.
  ASSERT_EQ(seen, 1u);
  ControlCommand fromSeen = Command(kScore1, kAdd, 1);
  fromSeen.ifMatch = seen;

  // The first phone's +1 lands; the second phone pressed for the same goal on the same view.
  EXPECT_EQ(Apply(h, fromSeen).verdict, ControlVerdict::kApplied);
  // The same command, still naming revision 1, although the first use took the match to revision
  // 2. The score therefore ends at 2 and not 3, and the refusal itself does not raise the
  // revision.
  const ControlOutcome stale = Apply(h, fromSeen);

  EXPECT_EQ(stale.verdict, ControlVerdict::kStale);
  EXPECT_EQ(stale.refusal.sentence, "The match has changed since your view; nothing was changed.");
  EXPECT_EQ(h.view.FieldValue(kScore1Field), 2);
  EXPECT_EQ(h.console.GetMatchSnapshot().revision, 2u);
  // Without a revision the command is not compared with any view, so it is applied to whatever the
  // match is now.
  EXPECT_EQ(Apply(h, kScore1, kAdd, 1).verdict, ControlVerdict::kApplied);
}

// The operator's focus and last edit, and a remote command at some time after that edit.
struct TypingCase {
  const char* name;
  std::optional<Field> focus;
  Field typedIn;
  // Time between the operator's edit and the command, in ticks of the test clock; nothing really
  // waits.
  LocalTicks after;
  ControlCommand command;
  ControlVerdict verdict;
  std::string error;
};

void PrintTo(const TypingCase& c, std::ostream* out) { *out << c.name; }

class ConsoleRemoteTyping : public ::testing::TestWithParam<TypingCase> {};

// A remote +1 between the operator's keystrokes "1" and "2" would leave 22 on air.
TEST_P(ConsoleRemoteTyping, AFieldTheOperatorIsTypingInIsLeftToHim) {
  const TypingCase& c = GetParam();
  ConsoleHarness h;
  h.Open();
  h.clock.Set(OnMatchDay(15, 0, 0));
  h.view.Choose(1);
  // Set after the period starts, because a start moves the focus to Score 1 when no field has it.
  // In the other order the NoFocus case would have a focus after all.
  h.view.focused = c.focus;
  h.view.Type(c.typedIn, 1);
  h.clock.Set(OnMatchDay(15, 0, 0) + c.after);
  // Taken after the operator's own edit, so a refused command must leave that edit in place as
  // well as everything else.
  const MatchState before = h.console.PublishedMatch();

  const ControlOutcome outcome = Apply(h, c.command);

  EXPECT_EQ(outcome.verdict, c.verdict);
  EXPECT_EQ(outcome.refusal.sentence, c.error);
  if (c.verdict != ControlVerdict::kApplied) {
    EXPECT_EQ(h.console.PublishedMatch(), before);
  }
}

// Ticks in one millisecond: 10,000,000 / 1000 = 10,000, with no remainder.
constexpr LocalTicks kMs = kTicksPerSecond / 1000;
const std::string kTypingScore1 = "The operator is typing in Score 1 in the dialog; nothing was changed.";

// A command is held back only if the field it would write has the focus and was edited less than
// two seconds ago: 1999 ms is refused, 2000 ms is applied. The start-time fields count as one
// group, so typing seconds blocks a kick-off move, and typing minutes blocks a period start, which
// writes them. Ending the period is let through.
INSTANTIATE_TEST_SUITE_P(
    Fields, ConsoleRemoteTyping,
    ::testing::Values(
        TypingCase{"SameField", kScore1Field, kScore1Field, 1999 * kMs, Command(kScore1, kAdd, 1), ControlVerdict::kConflict, kTypingScore1},
        TypingCase{"PausedTwoSeconds", kScore1Field, kScore1Field, 2000 * kMs, Command(kScore1, kAdd, 1), ControlVerdict::kApplied, ""},
        TypingCase{"OtherField", kScore1Field, kScore1Field, 0, Command(kScore2, kAdd, 1), ControlVerdict::kApplied, ""},
        TypingCase{"FocusElsewhere", kScore2Field, kScore1Field, 0, Command(kScore1, kAdd, 1), ControlVerdict::kApplied, ""},
        TypingCase{"NoFocus", std::nullopt, kScore1Field, 0, Command(kScore1, kAdd, 1), ControlVerdict::kApplied, ""},
        TypingCase{"Additional", kAdditionalField, kAdditionalField, 0, Command(kAdditional, kSet, 3), ControlVerdict::kConflict,
                   "The operator is typing in Additional time in the dialog; nothing was changed."},
        TypingCase{"KickOff", kStartSecondField, kStartSecondField, 0, Command(kStart, kAdd, 10), ControlVerdict::kConflict,
                   "The operator is typing in Start Time in the dialog; nothing was changed."},
        TypingCase{"PeriodStart", kStartMinuteField, kStartMinuteField, 0, Command(kPeriod, kSet, 2), ControlVerdict::kConflict,
                   "The operator is typing in Start Time in the dialog; nothing was changed."},
        TypingCase{"PeriodEnd", kStartMinuteField, kStartMinuteField, 0, Command(kPeriod, kSet, 0), ControlVerdict::kApplied, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// After a period starts the focus leaves the period box, where one stray key would end the half;
// an operator already in a field stays there.
TEST(ConsoleRemote, APeriodStartMovesTheFocusToTheFirstScore) {
  struct Case {
    std::optional<Field> focus;
    bool fromDialog;
    std::optional<Field> expected;
  };
  // The first two rows show that the dialog and a remote command move the focus alike. The third
  // has the operator in Additional time, where a remote start must not pull him out.
  const Case cases[] = {{std::nullopt, true, kScore1Field},
                        {std::nullopt, false, kScore1Field},
                        {kAdditionalField, false, kAdditionalField}};
  for (const Case& c : cases) {
    ConsoleHarness h;
    h.Open();
    // Set before the period starts, since the start decides what to do from the focus it finds.
    h.view.focused = c.focus;

    if (c.fromDialog) {
      h.view.Choose(1);
    } else {
      ASSERT_EQ(Apply(h, kPeriod, kSet, 1).verdict, ControlVerdict::kApplied);
    }

    EXPECT_EQ(h.view.focused, c.expected);
  }
}

TEST(ConsoleRemote, ACommandTheServerGaveUpOnIsNeverApplied) {
  ConsoleHarness h;
  h.Open();
  // Shared with the console, so the test can still read the outcome after the command has been
  // handled.
  auto ticket = std::make_shared<RecordingTicket>();
  h.console.SubmitControl(Command(kScore1, kAdd, 1), ticket);
  // Falls between submitting and running: SubmitControl only queues the command, and RunPosted
  // carries it out. Giving up must therefore be checked when the command runs, not when it is
  // submitted.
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
  // Sized before the thread starts, so the thread only fills existing slots and the vector never
  // reallocates. This thread reads the slots only after the join.
  std::vector<std::shared_ptr<RecordingTicket>> tickets(kCommands);
  std::thread server([&] {
    for (auto& ticket : tickets) {
      ticket = std::make_shared<RecordingTicket>();
      h.console.SubmitControl(Command(kScore1, kAdd, 1), ticket);
      (void)h.console.GetState();
    }
  });
  int applied = 0;
  // Ends when 200 posted commands have run, not after a fixed number of edits, because the server
  // thread may lag behind. This thread plays the UI thread: it both types and runs the posted
  // work.
  for (int edit = 0; applied < kCommands; ++edit) {
    // The remainder stays within 0 to 998, inside the score's range however many rounds the loop
    // takes.
    h.view.Type(kScore2Field, edit % 999);
    applied += static_cast<int>(h.view.RunPosted());
  }
  server.join();

  // 200 additions of 1 give 200 only if none is lost or applied twice. The total is well below
  // 999, so no command is refused for its range.
  EXPECT_EQ(h.view.FieldValue(kScore1Field), kCommands);
  EXPECT_EQ(h.Last().score1, kCommands);
  for (const auto& ticket : tickets) EXPECT_EQ(ticket->outcome->verdict, ControlVerdict::kApplied);
}

}  // namespace
}  // namespace velmarch::test
