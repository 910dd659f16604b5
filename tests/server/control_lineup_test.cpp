// The lineup and match command bodies: what each takes, and the refusal of everything else, which
// never repeats what the client sent.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "control_command.h"
#include "refusal_text.h"

namespace velmarch::test {
namespace {

// Checks how ParseControlCommand reads the bodies of the lineup and match commands. Each row gives
// a target, a body, and either the command expected or the refusal sentence, and a single test
// compares both for every row. The builders Lineup and Officials wrap the expected members in a
// ControlCommand with the right target, so the table states only what the body sets.
struct BodyCase {
  ControlTarget target;
  std::string body;
  // The command read, or none when refused with error.
  std::optional<ControlCommand> command;
  // Empty for accepted rows, since the sentence is compared there too.
  std::string error;
};

// Writes the body as it is, which works because no row here holds a NUL and no body appears twice.
void PrintTo(const BodyCase& c, std::ostream* out) { *out << c.body; }

class LineupBodies : public ::testing::TestWithParam<BodyCase> {};

// Both outcomes go through the same two comparisons, so no row can be refused and still yield a
// command unnoticed.
TEST_P(LineupBodies, AcceptOrExplain) {
  const BodyCase& c = GetParam();
  const ControlParse parse = ParseControlCommand(c.target, c.body);
  EXPECT_EQ(SentenceOf(parse), c.error);
  // The first branch needs its type spelled out so that both have a common one. parse is
  // dereferenced only when it holds a command; a refusal becomes nullopt, as in the row.
  EXPECT_EQ(parse ? std::optional<ControlCommand>(*parse) : std::nullopt, c.command);
}

// The lineup command that sets these members.
ControlCommand Lineup(LineupCommand lineup) {
  // All members other than target and lineup keep their defaults, and the comparison expects the
  // same of the parser.
  ControlCommand command;
  command.target = ControlTarget::kLineup;
  command.lineup = std::move(lineup);
  return command;
}

// The match command that sets these members.
ControlCommand Officials(OfficialsCommand officials) {
  ControlCommand command;
  command.target = ControlTarget::kMatch;
  command.officials = std::move(officials);
  return command;
}

// Short names for the table; only these two targets are needed here.
constexpr ControlTarget kLineup = ControlTarget::kLineup;
constexpr ControlTarget kMatch = ControlTarget::kMatch;
// "team" alone changes nothing and a list without "team" belongs to nobody, so both get this
// sentence.
const std::string kLineupShape =
    R"(The body must be a JSON object {"team": 1 or 2} with one or more of "lineup", "bench", "captain" and "goalkeeper".)";
// One sentence for every fault in the list: twelve entries, a number out of range, an entry that
// is text, or a value that is no list.
const std::string kStarters = R"("lineup" must be a list of at most 11 squad numbers from 1 to 99.)";
const std::string kMatchShape =
    R"(The body must be a JSON object with one or more of "competition", "venue", "referee", "assistants" and )"
    R"("fourthOfficial".)";

// Expected members are given by position: team, lineup, bench, captain, goalkeeper, and
// competition, venue, referee, assistants, fourthOfficial. nullopt means the body left a member
// out, which differs from giving it empty: "bench": [] is an empty list, "captain": 0 is no
// captain, "referee": "" clears the text. An empty name within "assistants" is refused, though.
// Lists keep the order sent, and 1.0 is read as 1.
INSTANTIATE_TEST_SUITE_P(
    Table, LineupBodies,
    ::testing::Values(
        BodyCase{kLineup, R"({"team": 1, "lineup": [9, 1.0, 4], "bench": [], "captain": 9, "goalkeeper": 1})",
                 Lineup({1, std::vector<int>{9, 1, 4}, std::vector<int>{}, 9, 1}), ""},
        BodyCase{kLineup, R"({"captain": 0, "team": 2})", Lineup({2, std::nullopt, std::nullopt, 0, std::nullopt}), ""},
        BodyCase{kLineup, R"({"team": 1})", std::nullopt, kLineupShape},
        BodyCase{kLineup, R"({"lineup": [9]})", std::nullopt, kLineupShape},
        BodyCase{kLineup, R"([1])", std::nullopt, kLineupShape},
        BodyCase{kLineup, R"({"team": 3, "captain": 9})", std::nullopt, R"("team" must be 1 or 2.)"},
        BodyCase{kLineup, R"({"team": 1, "lineup": [1,2,3,4,5,6,7,8,9,10,11,12]})", std::nullopt, kStarters},
        BodyCase{kLineup, R"({"team": 1, "lineup": [0]})", std::nullopt, kStarters},
        BodyCase{kLineup, R"({"team": 1, "lineup": ["9"]})", std::nullopt, kStarters},
        BodyCase{kLineup, R"({"team": 1, "lineup": 9})", std::nullopt, kStarters},
        BodyCase{kLineup, R"({"team": 1, "bench": [100]})", std::nullopt,
                 R"("bench" must be a list of at most 60 squad numbers from 1 to 99.)"},
        BodyCase{kLineup, R"({"team": 1, "captain": 9.5})", std::nullopt,
                 R"("captain" must be a squad number from 1 to 99, or 0 for none.)"},
        BodyCase{kLineup, R"({"team": 1, "goalkeeper": null})", std::nullopt,
                 R"("goalkeeper" must be a squad number from 1 to 99, or 0 for none.)"},
        BodyCase{kLineup, R"({"team": 1, "<script>": 1})", std::nullopt,
                 R"(An unknown member: a lineup command takes "team", "lineup", "bench", "captain" and "goalkeeper".)"},
        BodyCase{kLineup, R"({"team": 1, "captain": 9, "captain": 4})", std::nullopt, "The body names a member twice."},
        BodyCase{kMatch, R"({"competition": "County Cup", "referee": "", "assistants": ["A. Flag", "B. Flag"]})",
                 Officials({"County Cup", std::nullopt, "", std::vector<std::string>{"A. Flag", "B. Flag"}}), ""},
        BodyCase{kMatch, R"({"fourthOfficial": "<b>D</b>"})",
                 Officials({std::nullopt, std::nullopt, std::nullopt, std::nullopt, "<b>D</b>"}), ""},
        BodyCase{kMatch, R"({})", std::nullopt, kMatchShape},
        BodyCase{kMatch, R"({"venue": 7})", std::nullopt, R"("venue" must be text, or "" to clear it.)"},
        BodyCase{kMatch, R"({"referee": "\u202eR"})", std::nullopt,
                 R"("referee" must not hold a bidirectional control character, or "" to clear it.)"},
        BodyCase{kMatch, R"({"assistants": ["A", "B", "C", "D", "E"]})", std::nullopt,
                 R"("assistants" must be a list of at most 4 names.)"},
        BodyCase{kMatch, R"({"assistants": [""]})", std::nullopt, R"(Each of "assistants" must not be empty.)"},
        BodyCase{kMatch, R"({"assistants": [7]})", std::nullopt, R"(Each of "assistants" must be text.)"},
        BodyCase{kMatch, R"({"linesman": "A"})", std::nullopt,
                 R"(Unknown member "linesman": a match command takes "competition", "venue", "referee", "assistants" )"
                 R"(and "fourthOfficial".)"}));

// Ties the two names to their targets, since the table passes targets directly and never looks a
// name up.
TEST(ControlTargetNamed, NamesTheLineupAndTheMatchCommands) {
  EXPECT_EQ(ControlTargetNamed("lineup"), ControlTarget::kLineup);
  EXPECT_EQ(ControlTargetNamed("match"), ControlTarget::kMatch);
}

}  // namespace
}  // namespace velmarch::test
