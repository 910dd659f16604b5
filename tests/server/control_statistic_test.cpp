// Statistic command bodies: a team, a counter's name and "add" or "set", and the sentence for
// everything else.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "control_command.h"
#include "refusal_text.h"

namespace velmarch {
namespace {

// One row: a body and what it must give, either a command or a sentence, not both.
struct StatisticCase {
  std::string body;
  // The command read, or none when refused with error.
  std::optional<ControlCommand> command;
  // Empty when the body is read as a command.
  std::string error;
};

void PrintTo(const StatisticCase& c, std::ostream* out) { *out << c.body; }

// The statistic command adding to or setting (operation) the counter at index of team.
ControlCommand Statistic(int team, std::size_t index, ControlOperation operation, std::int64_t value) {
  // Members not set below keep their defaults, and the test compares whole commands, so a row
  // states everything the parser should have filled in.
  ControlCommand command;
  command.target = ControlTarget::kStatistic;
  command.team = team;
  // The position in the order that kNames lists, counted from 0: "shots" is 0, "corners" 2 and
  // "saves" 5. Reordering the counters breaks the rows that give an index.
  command.statistic = index;
  command.operation = operation;
  // A whole number however it is written: -1.0 in the body arrives as -1.
  command.value = value;
  return command;
}

class StatisticBodies : public ::testing::TestWithParam<StatisticCase> {};

TEST_P(StatisticBodies, AcceptOrExplain) {
  const StatisticCase& c = GetParam();
  const ControlParse parse = ParseControlCommand(ControlTarget::kStatistic, c.body);
  // Compared first, so that a row failing either way shows the sentence actually given.
  EXPECT_EQ(SentenceOf(parse), c.error);
  // Must be an ASSERT: the comparison below reads the parsed command, which is there only when the
  // parse succeeded.
  ASSERT_EQ(parse.Ok(), c.command.has_value());
  if (c.command) {
    EXPECT_EQ(*parse, *c.command);
  }
}

// The answer to a wrong set of members: neither "add" nor "set", both of them, one too many, or an
// array instead of an object. The order of members is free.
const std::string kShape =
    R"(The body must be exactly {"team": 1 or 2, "name": a statistic, "add": N} or with "set": N.)";
// Names match exactly, so "Corners" gets this sentence, and so does a name that is no string.
const std::string kNames =
    R"("name" must be "shots", "shotsOnTarget", "corners", "fouls", "offsides" or "saves".)";
// Short names for the table. For both operations the value 0.5 would not be whole, while 1e30 is
// whole but exceeds 64 bits and gets the sentence about range.
constexpr auto kAdd = ControlOperation::kAdd;
constexpr auto kSet = ControlOperation::kSet;

// Whether the result fits the counter is the console's to decide: any whole number passes here.
INSTANTIATE_TEST_SUITE_P(
    Table, StatisticBodies,
    ::testing::Values(
        StatisticCase{R"({"team": 1, "name": "corners", "add": 1})", Statistic(1, 2, kAdd, 1), ""},
        StatisticCase{R"({"name": "saves", "set": 4, "team": 2})", Statistic(2, 5, kSet, 4), ""},
        StatisticCase{R"({"team": 2.0, "name": "shots", "add": -1.0})", Statistic(2, 0, kAdd, -1), ""},
        StatisticCase{R"({"team": 1, "name": "fouls", "set": 100000})", Statistic(1, 3, kSet, 100000), ""},
        StatisticCase{R"({"team": 1, "name": "goals", "add": 1})", std::nullopt, kNames},
        StatisticCase{R"({"team": 1, "name": "Corners", "add": 1})", std::nullopt, kNames},
        StatisticCase{R"({"team": 1, "name": 3, "add": 1})", std::nullopt, kNames},
        StatisticCase{R"({"team": 3, "name": "corners", "add": 1})", std::nullopt, R"("team" must be 1 or 2.)"},
        StatisticCase{R"({"team": "1", "name": "corners", "add": 1})", std::nullopt, R"("team" must be 1 or 2.)"},
        StatisticCase{R"({"team": 1, "name": "corners", "add": 0.5})", std::nullopt, R"("add" must be a whole number.)"},
        StatisticCase{R"({"team": 1, "name": "corners", "set": "2"})", std::nullopt, R"("set" must be a whole number.)"},
        StatisticCase{R"({"team": 1, "name": "corners", "set": 1e30})", std::nullopt, R"("set" is out of range.)"},
        StatisticCase{R"({"team": 1, "name": "corners"})", std::nullopt, kShape},
        StatisticCase{R"({"team": 1, "name": "corners", "add": 1, "set": 1})", std::nullopt, kShape},
        StatisticCase{R"({"team": 1, "name": "corners", "add": 1, "x": 1})", std::nullopt, kShape},
        StatisticCase{R"([1, "corners", 1])", std::nullopt, kShape},
        StatisticCase{R"({"team": 1, "team": 2, "name": "corners", "add": 1})", std::nullopt,
                      "The body names a member twice."},
        StatisticCase{"{\"team\": 1, \"name\": \"corners\", \"add\": 1", std::nullopt, "The body is not valid JSON."}));

// The last part of the path must be the singular word; the plural names no target.
TEST(StatisticTarget, IsNamedStatistic) {
  EXPECT_EQ(ControlTargetNamed("statistic"), ControlTarget::kStatistic);
  EXPECT_FALSE(ControlTargetNamed("statistics"));
}

}  // namespace
}  // namespace velmarch
