// Control request bodies: what each command takes, and the sentence for everything it refuses.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "bearer_token.h"
#include "control_command.h"

namespace velmarch {
namespace {

// One body given to one command. The rows that are accepted are judged by operation, value and
// restart, the refused ones by error alone.
struct BodyCase {
  ControlTarget target;
  std::string body;
  bool accepted;
  ControlOperation operation;
  std::int64_t value;
  std::string error;
  // Has a default so that only the rows about restarting need to name it.
  bool restart = false;
};

// Names each row by its command and body, so that one body given to two commands names two tests.
void PrintTo(const BodyCase& c, std::ostream* out) {
  // Finds the command's name by asking ControlTargetNamed for each, so no second table of names is
  // needed. An unknown name gives an empty result, which equals no target.
  for (const char* command : {"score1", "score2", "additional", "period", "start"}) {
    if (ControlTargetNamed(command) == c.target) *out << command << ' ';
  }
  std::string body;
  // A NUL would end the test's name early.
  for (const char ch : c.body) body += ch == '\0' ? std::string("\\0") : std::string(1, ch);
  *out << (body.empty() ? "(empty)" : body);
}

class ControlBodies : public ::testing::TestWithParam<BodyCase> {};

// An accepted body is compared as a whole command, so a member the parser fills in wrongly shows
// up too. A refused one must give no command and exactly the expected sentence.
TEST_P(ControlBodies, AcceptOrExplain) {
  const BodyCase& c = GetParam();
  const ControlParse parse = ParseControlCommand(c.target, c.body);
  if (c.accepted) {
    ASSERT_TRUE(parse.command) << parse.error;
    // The last member, the sender's revision, stays empty: it comes from the If-Match header,
    // which the body parser never sees.
    EXPECT_EQ(*parse.command, (ControlCommand{c.target, c.operation, c.value, c.restart, std::nullopt}));
  } else {
    EXPECT_FALSE(parse.command);
    // This is the plain sentence, with its quotes unescaped; the backslashes appear only once the
    // server puts it into a JSON reply.
    EXPECT_EQ(parse.error, c.error);
  }
}

using enum ControlTarget;
using enum ControlOperation;
// Fills the operation column of refused rows, where the test does not look at it.
constexpr auto kAny = kSet;

// The limits are tested on both sides: 36000 tenths are 3600 seconds, one hour, and pass with
// either sign, while 36001 does not. The smallest signed 64-bit number is kept, but 1e19 and
// 18446744073709551615 are beyond the largest, 9223372036854775807, and out of range. 1e400 does
// not even fit a double and counts as invalid JSON. The bodies with a NUL give their length, 10 +
// 1 + 10 = 21 and 10 + 1 = 11, because a string built from the literal alone would end at the NUL
// and look like a valid body.
INSTANTIATE_TEST_SUITE_P(
    Table, ControlBodies,
    ::testing::Values(
        BodyCase{kScore1, R"({"add": 1})", true, kAdd, 1, ""},
        BodyCase{kScore2, R"({"add": -1})", true, kAdd, -1, ""},
        BodyCase{kScore1, R"( {"set":7} )", true, kSet, 7, ""},
        BodyCase{kAdditional, R"({"set": 4})", true, kSet, 4, ""},
        BodyCase{kPeriod, R"({"set": 2})", true, kSet, 2, ""},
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
        BodyCase{kScore1, R"({"add": 1.5})", false, kAny, 0, R"("add" must be a whole number.)"},
        BodyCase{kScore1, R"({"add": "1"})", false, kAny, 0, R"("add" must be a whole number.)"},
        BodyCase{kScore1, R"({"add": true})", false, kAny, 0, R"("add" must be a whole number.)"},
        BodyCase{kScore1, R"({"add": null})", false, kAny, 0, R"("add" must be a whole number.)"},
        BodyCase{kPeriod, R"({"set": 18446744073709551615})", false, kAny, 0, R"("set" is out of range.)"},
        BodyCase{kPeriod, R"({"set": 1e400})", false, kAny, 0, "The body is not valid JSON."}));

// Names are matched exactly: a capital letter, a missing digit, a trailing slash or a trailing
// space makes the name unknown. The result is then empty, which the server's tests see as a 404.
TEST(ControlTargets, NamedByTheLastPathSegment) {
  EXPECT_EQ(ControlTargetNamed("score1"), kScore1);
  EXPECT_EQ(ControlTargetNamed("score2"), kScore2);
  EXPECT_EQ(ControlTargetNamed("additional"), kAdditional);
  EXPECT_EQ(ControlTargetNamed("period"), kPeriod);
  EXPECT_EQ(ControlTargetNamed("start"), kStart);
  for (const char* unknown : {"", "Score1", "score", "score1/", "start "}) {
    EXPECT_FALSE(ControlTargetNamed(unknown)) << unknown;
  }
}

// The scheme's name may be in any case, and extra spaces before the token or one after it do no
// harm. The token itself is compared with its case.
TEST(BearerKey, OnlyTheExactTokenUnderTheBearerScheme) {
  const std::string key = "0123456789abcdef";
  EXPECT_TRUE(CarriesBearerKey("Bearer 0123456789abcdef", key));
  EXPECT_TRUE(CarriesBearerKey("bearer 0123456789abcdef", key));
  EXPECT_TRUE(CarriesBearerKey("BEARER   0123456789abcdef ", key));
  // Near misses: the token one character short, one too long, with its last letter in the other
  // case, or given twice; then another scheme, no scheme at all, and no space after the scheme. A
  // comparison of only the common length would let the longer ones through.
  for (const char* refused : {"", "Bearer", "Bearer ", "Bearer 0123456789abcde", "Bearer 0123456789abcdef0",
                              "Bearer 0123456789abcdeF", "Basic 0123456789abcdef", "0123456789abcdef",
                              "Bearer0123456789abcdef", "Bearer 0123456789abcdef0123456789abcdef"}) {
    EXPECT_FALSE(CarriesBearerKey(refused, key)) << refused;
  }
  // A null header value must be refused like a wrong key and not be read as text.
  EXPECT_FALSE(CarriesBearerKey(nullptr, key));
  EXPECT_FALSE(CarriesBearerKey("Bearer ", ""));
}

}  // namespace
}  // namespace velmarch
