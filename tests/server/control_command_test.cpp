// Control request bodies: what each command takes, and the sentence for everything it refuses.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "bearer_token.h"
#include "control_command.h"

namespace velmarch {
namespace {

struct BodyCase {
  ControlTarget target;
  std::string body;
  bool accepted;
  ControlOperation operation;
  std::int64_t value;
  std::string error;
  bool restart = false;
};

// A body as a test's name shows it: a NUL would end the name early.
std::string Printable(const std::string& body) {
  std::string shown;
  for (const char ch : body) shown += ch == '\0' ? std::string("\\0") : std::string(1, ch);
  return shown.empty() ? "(empty)" : shown;
}

// Names each row by its command and body, so that one body given to two commands names two tests.
void PrintTo(const BodyCase& c, std::ostream* out) {
  for (const char* command : {"score1", "score2", "additional", "period", "start"}) {
    if (ControlTargetNamed(command) == c.target) *out << command << ' ';
  }
  *out << Printable(c.body);
}

class ControlBodies : public ::testing::TestWithParam<BodyCase> {};

TEST_P(ControlBodies, AcceptOrExplain) {
  const BodyCase& c = GetParam();
  const ControlParse parse = ParseControlCommand(c.target, c.body);
  if (c.accepted) {
    ASSERT_TRUE(parse.command) << parse.error;
    EXPECT_EQ(*parse.command, (ControlCommand{c.target, c.operation, c.value, c.restart, std::nullopt}));
  } else {
    EXPECT_FALSE(parse.command);
    EXPECT_EQ(parse.error, c.error);
  }
}

using enum ControlTarget;
using enum ControlOperation;
constexpr auto kAny = kSet;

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

struct ShootoutCase {
  std::string body;
  // The kick or undo the body asks for, or none when refused with error.
  std::optional<ControlCommand> command;
  std::string error;
};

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

class ShootoutBodies : public ::testing::TestWithParam<ShootoutCase> {};

TEST_P(ShootoutBodies, AcceptOrExplain) {
  const ShootoutCase& c = GetParam();
  const ControlParse parse = ParseControlCommand(kShootout, c.body);
  EXPECT_EQ(parse.command, c.command);
  EXPECT_EQ(parse.error, c.error);
}

const std::string kShootoutShape =
    R"(The body must be exactly {"team": 1 or 2, "kick": "scored" or "missed"}, or {"undo": true}.)";
const std::string kBadTeam = R"("team" must be 1 or 2.)";
const std::string kBadKick = R"("kick" must be "scored" or "missed".)";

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
        ShootoutCase{std::string("{\"undo\": true}\0", 15), std::nullopt, "The body must not contain a NUL byte."},
        ShootoutCase{"", std::nullopt, "The body is not valid JSON."},
        ShootoutCase{"{\"team\": 1, \"kick\": \"\xff\"}", std::nullopt, "The body is not valid JSON."}));

TEST(ControlTargets, NamedByTheLastPathSegment) {
  EXPECT_EQ(ControlTargetNamed("score1"), kScore1);
  EXPECT_EQ(ControlTargetNamed("score2"), kScore2);
  EXPECT_EQ(ControlTargetNamed("additional"), kAdditional);
  EXPECT_EQ(ControlTargetNamed("period"), kPeriod);
  EXPECT_EQ(ControlTargetNamed("start"), kStart);
  EXPECT_EQ(ControlTargetNamed("shootout"), kShootout);
  for (const char* unknown : {"", "Score1", "score", "score1/", "start ", "Shootout", "penalties"}) {
    EXPECT_FALSE(ControlTargetNamed(unknown)) << unknown;
  }
}

TEST(BearerKey, OnlyTheExactTokenUnderTheBearerScheme) {
  const std::string key = "0123456789abcdef";
  EXPECT_TRUE(CarriesBearerKey("Bearer 0123456789abcdef", key));
  EXPECT_TRUE(CarriesBearerKey("bearer 0123456789abcdef", key));
  EXPECT_TRUE(CarriesBearerKey("BEARER   0123456789abcdef ", key));
  for (const char* refused : {"", "Bearer", "Bearer ", "Bearer 0123456789abcde", "Bearer 0123456789abcdef0",
                              "Bearer 0123456789abcdeF", "Basic 0123456789abcdef", "0123456789abcdef",
                              "Bearer0123456789abcdef", "Bearer 0123456789abcdef0123456789abcdef"}) {
    EXPECT_FALSE(CarriesBearerKey(refused, key)) << refused;
  }
  EXPECT_FALSE(CarriesBearerKey(nullptr, key));
  EXPECT_FALSE(CarriesBearerKey("Bearer ", ""));
}

}  // namespace
}  // namespace velmarch
