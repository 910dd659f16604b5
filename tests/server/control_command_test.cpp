// Control request bodies: what each command takes, and the sentence for everything it refuses.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <ostream>
#include <string>

#include "bearer_token.h"
#include "control_command.h"
#include "refusal_text.h"

namespace velmarch {
namespace {

// Feeds request bodies as raw strings to ParseControlCommand and checks what comes back: the
// command for a body that is taken, the exact refusal sentence for one that is not. Each group of
// commands has its own row type, a PrintTo that labels the row, a parameterised test, and one or
// more tables of rows. A row holds both the input and the outcome, so a new case is a new row and
// the test bodies stay short. The tests share only constants and small builders for expected
// commands, so they can run in any order. Two plain tests at the end cover ControlTargetNamed and
// CarriesBearerKey.
struct BodyCase {
  ControlTarget target;
  // A std::string and not a C string, because some rows hold a NUL in the middle or at the end and
  // its length must count the bytes after it.
  std::string body;
  // Chooses the branch in AcceptOrExplain: true compares the parsed command, false compares the
  // sentence.
  bool accepted;
  // Compared only when accepted is true; refused rows fill it with kAny, and value with 0.
  ControlOperation operation;
  // Signed and 64 bits wide, so that the row with INT64_MIN can state its result exactly.
  std::int64_t value;
  // The whole sentence, compared character for character, so rewording a refusal in the parser
  // means changing the rows here too. Accepted rows leave it empty and it is not looked at.
  std::string error;
  // Comes last and has a default, so that only rows about "restart" need to give a seventh value.
  bool restart = false;
};

// A body as a test's name shows it: a NUL would end the name early.
std::string Printable(const std::string& body) {
  // Built up one character at a time: a NUL becomes the two characters \0 and everything else is
  // copied unchanged. An empty body would leave a label with nothing to see, hence "(empty)".
  std::string shown;
  for (const char ch : body) shown += ch == '\0' ? std::string("\\0") : std::string(1, ch);
  return shown.empty() ? "(empty)" : shown;
}

// Names each row by its command and body, so that one body given to two commands names two tests.
void PrintTo(const BodyCase& c, std::ostream* out) {
  // Finds the command's name by asking ControlTargetNamed for each candidate and printing the one
  // that maps to the row's target, so a kScore1 row reads: score1 {"add": 1}. A row for a target
  // outside these five would print its body alone; add the name here when the table gains a
  // command.
  for (const char* command : {"score1", "score2", "additional", "period", "start"}) {
    if (ControlTargetNamed(command) == c.target) *out << command << ' ';
  }
  *out << Printable(c.body);
}

// Carries no state of its own; it only ties the row type to the suite name that the table below
// refers to.
class ControlBodies : public ::testing::TestWithParam<BodyCase> {};

// Runs once for each row of the table. An accepted row must give the whole expected command, a
// refused row must give no command and the expected sentence.
TEST_P(ControlBodies, AcceptOrExplain) {
  const BodyCase& c = GetParam();
  const ControlParse parse = ParseControlCommand(c.target, c.body);
  if (c.accepted) {
    // ASSERT and not EXPECT, because the next line dereferences parse, which holds no command
    // after a refusal. The sentence is streamed so that a failure shows why the body was turned
    // down.
    ASSERT_TRUE(parse) << SentenceOf(parse);
    // The members are filled by position, so this line depends on their order in ControlCommand.
    // Those after the fifth keep their defaults.
    EXPECT_EQ(*parse, (ControlCommand{c.target, c.operation, c.value, c.restart, std::nullopt}));
  } else {
    EXPECT_FALSE(parse);
    // The row's operation and value play no part here, which is why refused rows can hold
    // placeholders in them.
    EXPECT_EQ(SentenceOf(parse), c.error);
  }
}

using enum ControlTarget;
using enum ControlOperation;
// Fills the operation column of refused rows. It has to be a real ControlOperation, but which one
// makes no difference, since the refused branch does not compare it.
constexpr auto kAny = kSet;

// Limits are tested on both sides: 36000 tenths are 3600 seconds, so 36000 passes and 36001 does
// not. 2147483648 is one more than a 32-bit int holds, so narrowing before the range check would
// show up. 1e19 and 18446744073709551615 are valid JSON but exceed a signed 64-bit integer and are
// "out of range", while 1e400 exceeds even a double and counts as invalid JSON. Bodies with a NUL
// pass their length by hand, 10 + 1 + 10 = 21, because the constructor without a length would stop
// at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Table, ControlBodies,
    ::testing::Values(
        BodyCase{kScore1, R"({"add": 1})", true, kAdd, 1, ""},
        BodyCase{kScore2, R"({"add": -1})", true, kAdd, -1, ""},
        BodyCase{kScore1, R"( {"set":7} )", true, kSet, 7, ""},
        BodyCase{kAdditional, R"({"set": 4})", true, kSet, 4, ""},
        BodyCase{kPeriod, R"({"set": 2})", true, kSet, 2, ""},
        // Whether the format has that period is decided where the format is read, on the UI thread.
        BodyCase{kPeriod, R"({"set": 5})", true, kSet, 5, ""},
        BodyCase{kStart, R"({"addTenths": -10})", true, kAdd, -10, ""},
        // A kick-off moves by an hour at most either way.
        BodyCase{kStart, R"({"addTenths": 36000})", true, kAdd, 36000, ""},
        BodyCase{kStart, R"({"addTenths": -36000})", true, kAdd, -36000, ""},
        BodyCase{kStart, R"({"addTenths": 36001})", false, kAny, 0,
                 R"("addTenths" may move the kick-off by an hour at most (36000 tenths).)"},
        BodyCase{kStart, R"({"addTenths": 2147483648})", false, kAny, 0,
                 R"("addTenths" may move the kick-off by an hour at most (36000 tenths).)"},
        BodyCase{kStart, R"({"addTenths": -36001})", false, kAny, 0,
                 R"("addTenths" may move the kick-off by an hour at most (36000 tenths).)"},
        // Clients that write every number as a float: a whole value is taken as it is.
        BodyCase{kScore1, R"({"add": 1.0})", true, kAdd, 1, ""},
        BodyCase{kScore1, R"({"set": 3e0})", true, kSet, 3, ""},
        BodyCase{kStart, R"({"addTenths": -10.0})", true, kAdd, -10, ""},
        BodyCase{kScore1, R"({"set": 1e19})", false, kAny, 0, R"("set" is out of range.)"},
        // Restarting the running period is asked for beside "set" only.
        BodyCase{kPeriod, R"({"set": 1, "restart": true})", true, kSet, 1, "", true},
        BodyCase{kPeriod, R"({"restart": false, "set": 2})", true, kSet, 2, "", false},
        BodyCase{kPeriod, R"({"set": 1, "restart": 1})", false, kAny, 0, R"("restart" must be true or false.)"},
        BodyCase{kPeriod, R"({"restart": true})", false, kAny, 0,
                 R"(The body must be a JSON object with exactly one member, "set" (and "restart" beside it).)"},
        BodyCase{kScore1, R"({"set": 1, "restart": true})", false, kAny, 0,
                 R"(The body must be a JSON object with exactly one member, "add" or "set".)"},
        // A repeated member or text after a NUL would let one reading differ from another.
        BodyCase{kScore1, R"({"add": 1, "add": 2})", false, kAny, 0, "The body names a member twice."},
        BodyCase{kPeriod, R"({"set": 1, "restart": true, "restart": false})", false, kAny, 0,
                 "The body names a member twice."},
        BodyCase{kScore1, std::string("{\"add\": 1}\0{\"add\": 5}", 21), false, kAny, 0,
                 "The body must not contain a NUL byte."},
        BodyCase{kScore1, std::string("{\"add\": 1}\0", 11), false, kAny, 0, "The body must not contain a NUL byte."},
        // Range is judged against the field later; the parser keeps any 64-bit whole number.
        BodyCase{kScore1, R"({"set": -9223372036854775808})", true, kSet, INT64_MIN, ""},
        BodyCase{kScore1, "", false, kAny, 0, "The body is not valid JSON."},
        BodyCase{kScore1, "{\"add\": 1", false, kAny, 0, "The body is not valid JSON."},
        BodyCase{kScore1, R"({"add": 1} x)", false, kAny, 0, "The body is not valid JSON."},
        BodyCase{kScore1, "[1]", false, kAny, 0,
                 R"(The body must be a JSON object with exactly one member, "add" or "set".)"},
        BodyCase{kScore1, "{}", false, kAny, 0,
                 R"(The body must be a JSON object with exactly one member, "add" or "set".)"},
        BodyCase{kScore1, R"({"add": 1, "set": 2})", false, kAny, 0,
                 R"(The body must be a JSON object with exactly one member, "add" or "set".)"},
        BodyCase{kAdditional, R"({"add": 1})", false, kAny, 0, R"(Unknown member "add": this command takes "set".)"},
        BodyCase{kStart, R"({"set": 1})", false, kAny, 0, R"(Unknown member "set": this command takes "addTenths".)"},
        BodyCase{kScore1, R"({"undo": true})", false, kAny, 0, R"(Unknown member "undo": this command takes "add" or "set".)"},
        BodyCase{kScore1, R"({"add": 1.5})", false, kAny, 0, R"("add" must be a whole number.)"},
        BodyCase{kScore1, R"({"add": "1"})", false, kAny, 0, R"("add" must be a whole number.)"},
        BodyCase{kScore1, R"({"add": true})", false, kAny, 0, R"("add" must be a whole number.)"},
        BodyCase{kScore1, R"({"add": null})", false, kAny, 0, R"("add" must be a whole number.)"},
        BodyCase{kPeriod, R"({"set": 18446744073709551615})", false, kAny, 0, R"("set" is out of range.)"},
        BodyCase{kPeriod, R"({"set": 1e400})", false, kAny, 0, "The body is not valid JSON."}));

// Unlike BodyCase it has no flag: an empty command means refused. Both command and error are
// compared for every row, so an accepted row must leave error empty.
struct ShootoutCase {
  std::string body;
  // The kick or undo the body asks for, or none when refused with error.
  std::optional<ControlCommand> command;
  // Empty in accepted rows, where SentenceOf is expected to return an empty string.
  std::string error;
};

// The body alone is enough of a label, since this suite sends every row to kShootout.
void PrintTo(const ShootoutCase& c, std::ostream* out) { *out << Printable(c.body); }

// A shoot-out command as the parser should give it: a kick of team, or the undo.
ControlCommand ShootoutCommand(int team, KickResult kick, bool undo = false) {
  ControlCommand command;
  command.target = kShootout;
  command.team = team;
  command.kick = kick;
  command.undo = undo;
  return command;
}

// The coin toss: first kicks first.
ControlCommand TossCommand(int first) {
  // Team 0 and kScored again stand for a body without team or kick; only first tells this command
  // from an untouched one.
  ControlCommand command = ShootoutCommand(0, KickResult::kScored);
  command.first = first;
  return command;
}

// The correction of team's kick number.
ControlCommand CorrectionCommand(int team, int number, KickResult kick) {
  // A correction is an ordinary kick plus its number, so {"team": 1, "number": 3, "kick":
  // "missed"} is expected as team 1, kMissed, kickNumber 3.
  ControlCommand command = ShootoutCommand(team, kick);
  command.kickNumber = number;
  return command;
}

// A separate fixture, because a value-parameterised suite takes one row type and these rows hold a
// ShootoutCase.
class ShootoutBodies : public ::testing::TestWithParam<ShootoutCase> {};

// Needs no branch: command and sentence are compared for accepted and refused rows alike, so a
// refusal that still yields a command fails, and so does a command that comes with a sentence.
TEST_P(ShootoutBodies, AcceptOrExplain) {
  const ShootoutCase& c = GetParam();
  const ControlParse parse = ParseControlCommand(kShootout, c.body);
  // Compares optionals without dereferencing parse, so a refused body is simply expected to equal
  // nullopt and no ASSERT is needed first.
  EXPECT_EQ(ValueOf(parse), c.command);
  EXPECT_EQ(SentenceOf(parse), c.error);
}

// Expected when the set of members fits none of the four forms, such as "team" without "kick" or
// "undo" beside "team". Once the set fits, a wrong value gets the sentence of its own member
// instead.
const std::string kShootoutShape =
    R"(The body must be exactly {"team": 1 or 2, "kick": "scored" or "missed"}, {"undo": true}, )"
    R"({"first": 1 or 2}, or {"team": 1 or 2, "number": N, "kick": "scored" or "missed"} to correct a kick.)";
// Covers both a number outside the range and one of the wrong kind: 0, 51, 1.5, "3" and 1e30 all
// get this sentence, while 50 is still taken.
const std::string kBadNumber = R"("number" must be a whole number from 1 to 50, the kick of the team to correct.)";
// Shared by kicks and corrections. The row with 4294967297 matters most: it is 2^32 + 1, which
// would turn into a valid 1 if it were cut to 32 bits before the check.
const std::string kBadTeam = R"("team" must be 1 or 2.)";
// The word must match exactly, including case, so "Scored" is refused as "saved" is.
const std::string kBadKick = R"("kick" must be "scored" or "missed".)";

// Members may come in any order and 2.0 counts as 2, but each form must be complete and hold
// nothing extra. Most refused rows have a single fault, so the expected sentence does not hang on
// which check runs first. A member given twice is refused even when both values agree, as with
// "undo". The NUL row passes 15 as its length: 14 characters of JSON and the NUL. The last row
// holds the byte 0xff, which cannot occur in UTF-8, and is expected to fail as invalid JSON.
INSTANTIATE_TEST_SUITE_P(
    Table, ShootoutBodies,
    ::testing::Values(
        ShootoutCase{R"({"team": 1, "kick": "scored"})", ShootoutCommand(1, KickResult::kScored), ""},
        ShootoutCase{R"({"kick": "missed", "team": 2})", ShootoutCommand(2, KickResult::kMissed), ""},
        ShootoutCase{R"({"team": 2.0, "kick": "scored"})", ShootoutCommand(2, KickResult::kScored), ""},
        ShootoutCase{R"( {"undo": true} )", ShootoutCommand(0, KickResult::kScored, true), ""},
        ShootoutCase{R"({"undo": false})", std::nullopt, R"("undo" must be true.)"},
        ShootoutCase{R"({"undo": 1})", std::nullopt, R"("undo" must be true.)"},
        ShootoutCase{R"({"undo": true, "team": 1})", std::nullopt, kShootoutShape},
        ShootoutCase{R"({"team": 1, "kick": "scored", "undo": true})", std::nullopt, kShootoutShape},
        ShootoutCase{R"({"team": 1})", std::nullopt, kShootoutShape},
        ShootoutCase{R"({"kick": "scored"})", std::nullopt, kShootoutShape},
        ShootoutCase{R"({"team": 1, "result": "scored"})", std::nullopt, kShootoutShape},
        ShootoutCase{R"({"set": 1})", std::nullopt, kShootoutShape},
        ShootoutCase{"{}", std::nullopt, kShootoutShape},
        ShootoutCase{R"([{"undo": true}])", std::nullopt, kShootoutShape},
        ShootoutCase{R"("undo")", std::nullopt, kShootoutShape},
        ShootoutCase{R"({"team": 0, "kick": "scored"})", std::nullopt, kBadTeam},
        ShootoutCase{R"({"team": 3, "kick": "scored"})", std::nullopt, kBadTeam},
        ShootoutCase{R"({"team": -1, "kick": "scored"})", std::nullopt, kBadTeam},
        ShootoutCase{R"({"team": 1.5, "kick": "scored"})", std::nullopt, kBadTeam},
        ShootoutCase{R"({"team": 4294967297, "kick": "scored"})", std::nullopt, kBadTeam},
        ShootoutCase{R"({"team": "1", "kick": "scored"})", std::nullopt, kBadTeam},
        ShootoutCase{R"({"team": true, "kick": "scored"})", std::nullopt, kBadTeam},
        ShootoutCase{R"({"team": 1, "kick": "Scored"})", std::nullopt, kBadKick},
        ShootoutCase{R"({"team": 1, "kick": "saved"})", std::nullopt, kBadKick},
        ShootoutCase{R"({"team": 1, "kick": ""})", std::nullopt, kBadKick},
        ShootoutCase{R"({"team": 1, "kick": 1})", std::nullopt, kBadKick},
        ShootoutCase{R"({"team": 1, "kick": ["scored"]})", std::nullopt, kBadKick},
        // A kick that JSON's escapes end with a NUL is no kick.
        ShootoutCase{R"({"team": 1, "kick": "scored\u0000"})", std::nullopt, kBadKick},
        ShootoutCase{R"({"team": 1, "kick": "scored", "team": 2})", std::nullopt, "The body names a member twice."},
        ShootoutCase{R"({"undo": true, "undo": true})", std::nullopt, "The body names a member twice."},
        ShootoutCase{R"({"first": 2})", TossCommand(2), ""},
        ShootoutCase{R"({"first": 1.0})", TossCommand(1), ""},
        ShootoutCase{R"({"first": 0})", std::nullopt, R"("first" must be 1 or 2.)"},
        ShootoutCase{R"({"first": null})", std::nullopt, R"("first" must be 1 or 2.)"},
        ShootoutCase{R"({"first": "2"})", std::nullopt, R"("first" must be 1 or 2.)"},
        ShootoutCase{R"({"first": 1, "team": 1})", std::nullopt, kShootoutShape},
        ShootoutCase{R"({"team": 1, "number": 3, "kick": "missed"})", CorrectionCommand(1, 3, KickResult::kMissed), ""},
        ShootoutCase{R"({"number": 50, "kick": "scored", "team": 2})", CorrectionCommand(2, 50, KickResult::kScored),
                     ""},
        ShootoutCase{R"({"team": 1, "number": 0, "kick": "missed"})", std::nullopt, kBadNumber},
        ShootoutCase{R"({"team": 1, "number": 51, "kick": "missed"})", std::nullopt, kBadNumber},
        ShootoutCase{R"({"team": 1, "number": 1.5, "kick": "missed"})", std::nullopt, kBadNumber},
        ShootoutCase{R"({"team": 1, "number": "3", "kick": "missed"})", std::nullopt, kBadNumber},
        ShootoutCase{R"({"team": 1, "number": 1e30, "kick": "missed"})", std::nullopt, kBadNumber},
        ShootoutCase{R"({"team": 3, "number": 1, "kick": "missed"})", std::nullopt, kBadTeam},
        ShootoutCase{R"({"team": 1, "number": 1, "kick": "saved"})", std::nullopt, kBadKick},
        ShootoutCase{R"({"team": 1, "number": 1})", std::nullopt, kShootoutShape},
        ShootoutCase{R"({"team": 1, "number": 1, "kick": "missed", "undo": true})", std::nullopt, kShootoutShape},
        ShootoutCase{std::string("{\"undo\": true}\0", 15), std::nullopt, "The body must not contain a NUL byte."},
        ShootoutCase{"", std::nullopt, "The body is not valid JSON."},
        ShootoutCase{"{\"team\": 1, \"kick\": \"\xff\"}", std::nullopt, "The body is not valid JSON."}));

// An empty event means the body must be refused; otherwise error is empty and event is the only
// part of the command, apart from its target, that differs from the defaults.
struct EventCase {
  std::string body;
  // The event command the body asks for, or none when refused with error.
  std::optional<EventCommand> event;
  // Compared for every row, so it must be "" where event is set.
  std::string error;
};

void PrintTo(const EventCase& c, std::ostream* out) { *out << Printable(c.body); }

// One fixture for three tables, Record, EditOrDelete and Malformed, whose names become prefixes
// that let one group be run by itself.
class EventBodies : public ::testing::TestWithParam<EventCase> {};

// Checks the sentence first, for every row, then goes on to the command only where the row expects
// one.
TEST_P(EventBodies, AcceptOrExplain) {
  const EventCase& c = GetParam();
  const ControlParse parse = ParseControlCommand(kEvent, c.body);
  EXPECT_EQ(SentenceOf(parse), c.error);
  // A refused row ends here: there is no command to compare, and going on would dereference an
  // empty parse.
  if (!c.event) {
    EXPECT_FALSE(parse);
    return;
  }
  // Stops the test before the dereference below if a body that should be taken was refused.
  ASSERT_TRUE(parse);
  // Built from the defaults, so the comparison also expects the parser to leave the members of the
  // other commands alone.
  ControlCommand expected;
  expected.target = kEvent;
  expected.event = c.event;
  EXPECT_EQ(*parse, expected);
}

using enum EventType;
// The result expected where a body gives null for a player: the "goal" row with "player": null,
// and the edit of event 3 with "playerOff": null.
const EventPlayer kNoPlayer{};
// A player as an event command names him: by number or by name.
EventPlayer Numbered(int number) { return {number, ""}; }
// Leaves the number at 0, which no body can ask for because squad numbers start at 1. In the same
// way Numbered leaves the name empty, which the parser refuses as a name, so the two kinds cannot
// be mixed up.
EventPlayer Named(std::string name) { return {0, std::move(name)}; }

// Given when the body is not an object or is an empty one, so that nothing in it says whether to
// record, edit or delete.
const std::string kEventShape =
    R"(The body must be a JSON object: {"type": ..., "team": 1 or 2, ...} records an event, )"
    R"({"id": N, ...} edits one and {"id": N, "delete": true} deletes it.)";
// Starts in lower case because it is only the tail of a sentence. The Malformed rows put either
// the unknown member's name and a colon before it, or "An unknown member: ".
const std::string kEventTakes =
    R"(an event command takes "id", "delete", "type", "team", "player", "playerOff", "playerOn", "minute", )"
    R"("ownGoal", "penalty" and "secondYellow".)";
// Without an "id" a body is read as a new event, so leaving out either "type" or "team" gives this
// sentence.
const std::string kRecordNeeds = R"(To record an event the body needs "type" and "team"; to edit or delete one, its "id".)";
// Covers numbers out of range (0, 100, -9, 1e300), fractions and wrong JSON types. Text that fails
// as a name gets a sentence about its own fault instead, for instance that it is empty or too
// long.
const std::string kBadPlayer = R"("player" must be a squad number from 1 to 99, a name or null.)";
// The rows fix the upper end as well: 2147483647 is taken and 2147483648, one more than a 32-bit
// int holds, is refused.
const std::string kBadId = R"("id" must be an event's id, a whole number from 1.)";
// The closing ' is required, so "23" fails, and so does the bare number 23. "105+1'" is taken,
// "1000'" is not, and null does not clear a minute.
const std::string kBadMinute = R"("minute" must be a broadcast minute such as "23'" or "45+2'".)";
// Given even when the body also holds a change that would be fine alone, such as "player": 9
// beside "team": 2; no part of such an edit is taken.
const std::string kEditKeeps =
    R"(An edit keeps the event's "type" and "team"; to change them, delete the event and record it anew.)";
// Expected when "delete": true comes with an "id" and something else, so that one body cannot both
// change and delete an event.
const std::string kDeleteShape = R"(To delete an event the body must be exactly {"id": N, "delete": true}.)";
// Seven of the letters take two bytes in UTF-8, so the 40 characters are 47 bytes and a limit
// counted in bytes would refuse them. The rows that add one more character, "x" here and "!" for a
// team's name, make 41 and must fail.
const std::string kFortyCharacters = "Ä. Ölçeğinde-Uzunİsimli Oyuncu Adı Yazıl";  // 40 characters, more bytes

INSTANTIATE_TEST_SUITE_P(
    Record, EventBodies,
    ::testing::Values(
        EventCase{R"({"type": "goal", "team": 1, "player": 9})",
                  EventCommand{.type = kGoal, .team = 1, .player = Numbered(9)}, ""},
        EventCase{R"({"team": 2.0, "type": "goal", "player": "A. Striker", "penalty": true})",
                  EventCommand{.type = kGoal, .team = 2, .player = Named("A. Striker"), .penalty = true}, ""},
        // null names no player, as leaving "player" out does.
        EventCase{R"({"type": "goal", "team": 1, "player": null, "ownGoal": true, "penalty": false})",
                  EventCommand{.type = kGoal, .team = 1, .player = kNoPlayer, .ownGoal = true, .penalty = false}, ""},
        EventCase{R"({"type": "yellow", "team": 2})", EventCommand{.type = kYellow, .team = 2}, ""},
        EventCase{R"({"type": "red", "team": 1, "player": 4.0, "secondYellow": true})",
                  EventCommand{.type = kRed, .team = 1, .player = Numbered(4), .secondYellow = true}, ""},
        EventCase{R"({"type": "substitution", "team": 2, "playerOff": 7, "playerOn": "Ünal Çelik"})",
                  EventCommand{.type = kSubstitution, .team = 2, .player = Numbered(7), .playerOn = Named("Ünal Çelik")}, ""},
        // Names count characters, not bytes.
        EventCase{R"({"type": "yellow", "team": 1, "player": ")" + kFortyCharacters + R"("})",
                  EventCommand{.type = kYellow, .team = 1, .player = Named(kFortyCharacters)}, ""},
        EventCase{R"({"type": "yellow", "team": 1, "player": ")" + kFortyCharacters + R"(x"})", std::nullopt,
                  R"("player" must be at most 40 characters long.)"},
        EventCase{R"({"type": "goal", "team": 1, "player": 99})", EventCommand{.type = kGoal, .team = 1, .player = Numbered(99)}, ""},
        EventCase{R"({"type": "goal", "team": 1, "player": 100})", std::nullopt, kBadPlayer},
        EventCase{R"({"type": "goal", "team": 1, "player": 0})", std::nullopt, kBadPlayer},
        EventCase{R"({"type": "goal", "team": 1, "player": -9})", std::nullopt, kBadPlayer},
        EventCase{R"({"type": "goal", "team": 1, "player": 9.5})", std::nullopt, kBadPlayer},
        EventCase{R"({"type": "goal", "team": 1, "player": 1e300})", std::nullopt, kBadPlayer},
        EventCase{R"({"type": "goal", "team": 1, "player": true})", std::nullopt, kBadPlayer},
        EventCase{R"({"type": "goal", "team": 1, "player": {"number": 9}})", std::nullopt, kBadPlayer},
        EventCase{R"({"type": "goal", "team": 1, "player": ""})", std::nullopt, R"("player" must not be empty.)"},
        EventCase{R"({"type": "goal", "team": 1, "player": "A\u0007B"})", std::nullopt,
                  R"("player" must be UTF-8 text without control characters.)"},
        EventCase{R"({"type": "substitution", "team": 1, "playerOn": "\u0000"})", std::nullopt,
                  R"("playerOn" must be UTF-8 text without control characters.)"},
        EventCase{R"({"type": "goal", "team": 1, "player": "\ufeff\u200b "})", std::nullopt,
                  R"("player" must not be blank.)"},
        EventCase{R"({"type": "substitution", "team": 1, "playerOn": "A\u2066B"})", std::nullopt,
                  R"("playerOn" must not hold a bidirectional control character.)"},
        EventCase{R"({"type": "goal"})", std::nullopt, kRecordNeeds},
        EventCase{R"({"team": 1, "player": 9})", std::nullopt, kRecordNeeds},
        EventCase{R"({"type": "Goal", "team": 1})", std::nullopt, R"("type" must be "goal", "yellow", "red" or "substitution".)"},
        EventCase{R"({"type": ["goal"], "team": 1})", std::nullopt, R"("type" must be "goal", "yellow", "red" or "substitution".)"},
        EventCase{R"({"type": "goal", "team": 3})", std::nullopt, R"("team" must be 1 or 2.)"},
        EventCase{R"({"type": "goal", "team": "home"})", std::nullopt, R"("team" must be 1 or 2.)"},
        // The clock gives a new event its minute; what belongs to another type is refused here,
        // where the type is known.
        EventCase{R"({"type": "goal", "team": 1, "minute": "23'"})", std::nullopt,
                  R"("minute" is given to edit an event: a new one takes the clock's minute.)"},
        EventCase{R"({"type": "substitution", "team": 1, "player": 9})", std::nullopt,
                  R"(A substitution names "playerOff" and "playerOn", not "player".)"},
        EventCase{R"({"type": "goal", "team": 1, "playerOn": 9})", std::nullopt,
                  R"("playerOff" and "playerOn" belong to a substitution.)"},
        EventCase{R"({"type": "yellow", "team": 1, "playerOff": 9})", std::nullopt,
                  R"("playerOff" and "playerOn" belong to a substitution.)"},
        // Marks on the wrong kind of event, whatever their value.
        EventCase{R"({"type": "yellow", "team": 1, "penalty": true})", std::nullopt, R"("penalty" is only for a goal.)"},
        EventCase{R"({"type": "red", "team": 1, "ownGoal": false})", std::nullopt, R"("ownGoal" is only for a goal.)"},
        EventCase{R"({"type": "goal", "team": 1, "secondYellow": false})", std::nullopt,
                  R"("secondYellow" is only for a red card.)"},
        EventCase{R"({"type": "substitution", "team": 1, "secondYellow": true})", std::nullopt,
                  R"("secondYellow" is only for a red card.)"},
        EventCase{R"({"type": "goal", "team": 1, "ownGoal": 1})", std::nullopt, R"("ownGoal" must be true or false.)"},
        EventCase{R"({"type": "goal", "team": 1, "delete": true})", std::nullopt,
                  R"("delete" needs the "id" of the event to delete.)"}));

// An "id" turns the body into an edit, and "delete": true beside it into a deletion. An edit must
// change something, so "id" alone is refused. "player" and "playerOff" both fill the member
// player, so giving both would leave it open which one counts, and the body is refused. Unlike a
// new event, an edit may set the minute. Whole floats pass as ids too: 3.0 is event 3.
INSTANTIATE_TEST_SUITE_P(
    EditOrDelete, EventBodies,
    ::testing::Values(
        EventCase{R"({"id": 7, "player": 10})", EventCommand{.id = 7, .player = Numbered(10)}, ""},
        EventCase{R"({"id": 3.0, "minute": "45+2'"})", EventCommand{.id = 3, .minute = "45+2'"}, ""},
        EventCase{R"({"id": 3, "playerOff": null, "playerOn": 14})",
                  EventCommand{.id = 3, .player = kNoPlayer, .playerOn = Numbered(14)}, ""},
        // Which marks an event takes depends on its type, known only where the event is.
        EventCase{R"({"id": 2, "penalty": false, "secondYellow": true})",
                  EventCommand{.id = 2, .penalty = false, .secondYellow = true}, ""},
        EventCase{R"({"id": 2147483647, "minute": "105+1'"})", EventCommand{.id = 2147483647, .minute = "105+1'"}, ""},
        EventCase{R"({"id": 5, "delete": true})", EventCommand{.id = 5, .remove = true}, ""},
        EventCase{R"({"delete": true, "id": 5.0})", EventCommand{.id = 5, .remove = true}, ""},
        EventCase{R"({"id": 0, "player": 9})", std::nullopt, kBadId},
        EventCase{R"({"id": -1, "player": 9})", std::nullopt, kBadId},
        EventCase{R"({"id": 1.5, "player": 9})", std::nullopt, kBadId},
        EventCase{R"({"id": "7", "player": 9})", std::nullopt, kBadId},
        EventCase{R"({"id": 2147483648, "player": 9})", std::nullopt, kBadId},
        EventCase{R"({"id": 7})", std::nullopt,
                  R"(An edit names what changes: "player", "playerOff", "playerOn", "minute", "ownGoal", "penalty" or "secondYellow".)"},
        EventCase{R"({"id": 7, "type": "goal"})", std::nullopt, kEditKeeps},
        EventCase{R"({"id": 7, "team": 2, "player": 9})", std::nullopt, kEditKeeps},
        EventCase{R"({"id": 7, "player": 9, "playerOff": 8})", std::nullopt,
                  R"(Name the player who goes off as "playerOff" or as "player", not both.)"},
        EventCase{R"({"id": 7, "player": 100})", std::nullopt, kBadPlayer},
        EventCase{R"({"id": 7, "minute": "23"})", std::nullopt, kBadMinute},
        EventCase{R"({"id": 7, "minute": 23})", std::nullopt, kBadMinute},
        EventCase{R"({"id": 7, "minute": "1000'"})", std::nullopt, kBadMinute},
        EventCase{R"({"id": 7, "minute": null})", std::nullopt, kBadMinute},
        EventCase{R"({"id": 7, "delete": false})", std::nullopt, R"("delete" must be true.)"},
        EventCase{R"({"id": 7, "delete": 1})", std::nullopt, R"("delete" must be true.)"},
        EventCase{R"({"id": 7, "delete": true, "player": 9})", std::nullopt, kDeleteShape},
        EventCase{R"({"delete": true})", std::nullopt, R"("delete" needs the "id" of the event to delete.)"}));

// Faults that do not depend on recording or editing. A short plain name such as "scorer" is quoted
// in the refusal; one with markup, or the one of 25 letters, is not. Unknown members refuse the
// body even when the rest of it is complete. The NUL row has 25 characters of JSON and the NUL,
// hence the length 26. In the last row the byte 0xc3 opens a two-byte UTF-8 character that the
// quote after it does not complete.
INSTANTIATE_TEST_SUITE_P(
    Malformed, EventBodies,
    ::testing::Values(
        EventCase{"{}", std::nullopt, kEventShape}, EventCase{"[]", std::nullopt, kEventShape},
        EventCase{R"("goal")", std::nullopt, kEventShape}, EventCase{"null", std::nullopt, kEventShape},
        EventCase{R"({"type": "goal", "team": 1, "scorer": 9})", std::nullopt, "Unknown member \"scorer\": " + kEventTakes},
        // A member name that is not a short plain word is never repeated.
        EventCase{R"({"type": "goal", "team": 1, "<b>&\"": 9})", std::nullopt, "An unknown member: " + kEventTakes},
        EventCase{R"({"id": 1, "player": 9, "abcdefghijklmnopqrstuvwxy": 1})", std::nullopt, "An unknown member: " + kEventTakes},
        EventCase{R"({"id": 7, "player": 9, "player": 9})", std::nullopt, "The body names a member twice."},
        EventCase{std::string("{\"id\": 7, \"delete\": true}\0", 26), std::nullopt, "The body must not contain a NUL byte."},
        EventCase{"{\"id\": 7, \"player\": \"\xc3\"}", std::nullopt, "The body is not valid JSON."}));

// Works like EventCase: without teams the body must be refused with error, otherwise error is
// empty.
struct TeamsCase {
  std::string body;
  // Home's texts, then away's, or none when refused with error.
  std::optional<std::array<TeamTexts, 2>> teams;
  // Names the team and the member at fault where one text is wrong, so the rows for home and away
  // differ in their sentences.
  std::string error;
};

void PrintTo(const TeamsCase& c, std::ostream* out) { *out << Printable(c.body); }

class TeamsBodies : public ::testing::TestWithParam<TeamsCase> {};

// Follows the same steps as the event test: the sentence for every row, an early end for refused
// rows, then the whole command.
TEST_P(TeamsBodies, AcceptOrExplain) {
  const TeamsCase& c = GetParam();
  const ControlParse parse = ParseControlCommand(kTeams, c.body);
  EXPECT_EQ(SentenceOf(parse), c.error);
  // Leaves before c.teams and parse are dereferenced, as both are empty for a refused row.
  if (!c.teams) {
    EXPECT_FALSE(parse);
    return;
  }
  ASSERT_TRUE(parse);
  ControlCommand expected;
  expected.target = kTeams;
  // The array is ordered by side and not by the body: index 0 is home and index 1 is away, even in
  // the row whose body gives "away" first.
  expected.teams = *c.teams;
  EXPECT_EQ(*parse, expected);
}

// Also the answer to a team that is not an object, and to {"home": {}}, which names a team but
// changes nothing about it.
const std::string kTeamsShape =
    R"(The body must be a JSON object with "home", "away" or both, each an object with one or more of "name", )"
    R"("short", "colour" and "textColour".)";
// Begins with a space because the rows append it to the team and member, as in: The away team's
// "colour" must be a colour.
const std::string kBadColour = R"( must be a colour such as "#1f4ea8", or "" to clear it.)";

INSTANTIATE_TEST_SUITE_P(
    Table, TeamsBodies,
    ::testing::Values(
        TeamsCase{R"({"home": {"name": "Northfield Rovers", "short": "NFR", "colour": "#1f4ea8", "textColour": "#FFFFFF"}})",
                  std::array<TeamTexts, 2>{TeamTexts{"Northfield Rovers", "NFR", "#1f4ea8", "#FFFFFF"}, TeamTexts{}}, ""},
        // Markup is a name like any other, kept as typed; "" clears a text.
        TeamsCase{R"({"away": {"name": "<b>&\""}, "home": {"colour": "", "short": ""}})",
                  std::array<TeamTexts, 2>{TeamTexts{.shortName = "", .colour = ""}, TeamTexts{.name = "<b>&\""}}, ""},
        TeamsCase{R"({"away": {"name": ")" + kFortyCharacters + R"("}})",
                  std::array<TeamTexts, 2>{TeamTexts{}, TeamTexts{.name = kFortyCharacters}}, ""},
        TeamsCase{R"({"away": {"name": ")" + kFortyCharacters + R"(!"}})", std::nullopt,
                  R"(The away team's "name" must be at most 40 characters long, or "" to clear it.)"},
        TeamsCase{R"({"home": {"short": "A\tB"}})", std::nullopt,
                  R"(The home team's "short" must be UTF-8 text without control characters, or "" to clear it.)"},
        TeamsCase{R"({"away": {"short": "\u2002"}})", std::nullopt,
                  R"(The away team's "short" must not be blank, or "" to clear it.)"},
        TeamsCase{R"({"home": {"name": 7}})", std::nullopt, R"(The home team's "name" must be text, or "" to clear it.)"},
        TeamsCase{R"({"home": {"name": null}})", std::nullopt, R"(The home team's "name" must be text, or "" to clear it.)"},
        TeamsCase{R"({"away": {"colour": "blue"}})", std::nullopt, R"(The away team's "colour")" + kBadColour},
        TeamsCase{R"({"away": {"colour": "#12345"}})", std::nullopt, R"(The away team's "colour")" + kBadColour},
        TeamsCase{R"({"away": {"textColour": "#1234567"}})", std::nullopt, R"(The away team's "textColour")" + kBadColour},
        TeamsCase{R"({"away": {"textColour": "#12345g"}})", std::nullopt, R"(The away team's "textColour")" + kBadColour},
        TeamsCase{"{}", std::nullopt, kTeamsShape}, TeamsCase{"[]", std::nullopt, kTeamsShape},
        TeamsCase{R"({"home": {}})", std::nullopt, kTeamsShape},
        TeamsCase{R"({"home": "Rovers"})", std::nullopt, kTeamsShape},
        TeamsCase{R"({"visitors": {"name": "Rovers"}})", std::nullopt,
                  R"(Unknown member "visitors": the teams are "home" and "away".)"},
        TeamsCase{R"({"home": {"nickname": "Rovers"}})", std::nullopt,
                  R"(Unknown member "nickname": a team takes "name", "short", "colour" and "textColour".)"},
        TeamsCase{R"({"home": {"name": "A", "name": "B"}})", std::nullopt, "The body names a member twice."},
        TeamsCase{R"({"home": {"name": "A"}, "home": {"short": "B"}})", std::nullopt, "The body names a member twice."},
        TeamsCase{std::string("{\"home\": {\"name\": \"A\0\"}}", 24), std::nullopt, "The body must not contain a NUL byte."}));

// Names must match exactly. The unknown ones are near misses on purpose: another case, a missing
// digit, a trailing slash or space, a singular or plural.
TEST(ControlTargets, NamedByTheLastPathSegment) {
  EXPECT_EQ(ControlTargetNamed("score1"), kScore1);
  EXPECT_EQ(ControlTargetNamed("score2"), kScore2);
  EXPECT_EQ(ControlTargetNamed("additional"), kAdditional);
  EXPECT_EQ(ControlTargetNamed("period"), kPeriod);
  EXPECT_EQ(ControlTargetNamed("start"), kStart);
  EXPECT_EQ(ControlTargetNamed("shootout"), kShootout);
  EXPECT_EQ(ControlTargetNamed("event"), kEvent);
  EXPECT_EQ(ControlTargetNamed("teams"), kTeams);
  for (const char* unknown : {"", "Score1", "score", "score1/", "start ", "Shootout", "penalties", "events", "team"}) {
    // The name is streamed because the loop would otherwise not show which entry failed.
    EXPECT_FALSE(ControlTargetNamed(unknown)) << unknown;
  }
}

// The scheme may be in any case and spaces around the token are skipped, but the token itself must
// match in full and in case.
TEST(BearerKey, OnlyTheExactTokenUnderTheBearerScheme) {
  const std::string key = "0123456789abcdef";
  EXPECT_TRUE(CarriesBearerKey("Bearer 0123456789abcdef", key));
  EXPECT_TRUE(CarriesBearerKey("bearer 0123456789abcdef", key));
  // Three spaces before the token and one after it, with the scheme in capitals, must still be
  // accepted.
  EXPECT_TRUE(CarriesBearerKey("BEARER   0123456789abcdef ", key));
  // Each entry breaks one thing: no token, one character too few or too many, a last letter in the
  // wrong case, another scheme or none, no space after the scheme, and the key written twice,
  // which would pass if only its beginning were compared.
  for (const char* refused : {"", "Bearer", "Bearer ", "Bearer 0123456789abcde", "Bearer 0123456789abcdef0",
                              "Bearer 0123456789abcdeF", "Basic 0123456789abcdef", "0123456789abcdef",
                              "Bearer0123456789abcdef", "Bearer 0123456789abcdef0123456789abcdef"}) {
    EXPECT_FALSE(CarriesBearerKey(refused, key)) << refused;
  }
  // A null header must be answered with false and must not be read as a string.
  EXPECT_FALSE(CarriesBearerKey(nullptr, key));
  // Here the empty token equals the empty key, so a plain comparison would say yes. With no key
  // set, no header may be accepted.
  EXPECT_FALSE(CarriesBearerKey("Bearer ", ""));
}

}  // namespace
}  // namespace velmarch
