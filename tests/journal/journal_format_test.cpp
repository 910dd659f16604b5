// The journal's text: what it looks like to a person, that every match reads back as written under
// the format it was kept for, and that the reader refuses anything that is not exactly a journal.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "journal_format.h"
#include "local_instant.h"

namespace velmarch::test {
namespace {

// The format of a well-formed text.
MatchFormat Format(std::string_view text) { return *MatchFormat::Parse(text).format; }

// A shoot-out under way, its kicks given as "TEAM RESULT" texts.
Shootout Kicks(const std::vector<std::string>& kicks) {
  Shootout shootout{true};
  for (const std::string& kick : kicks) {
    shootout.kicks.push_back({kick[0] - '0', kick.ends_with("scored") ? KickResult::kScored : KickResult::kMissed});
  }
  return shootout;
}

// A match in the shoot-out of a 2x40+2x10+pen match, both scores level.
MatchState InTheShootout(Shootout shootout) {
  MatchState match{5, OnMatchDay(21, 50, 0), 1, 1, 0, 2 * 3600 * kTicksPerSecond};
  match.shootout = std::move(shootout);
  return match;
}

TEST(JournalText, IsIndentedJsonWithTheReadableStartBesideTheTicks) {
  const MatchState match{2, OnMatchDay(20, 47, 10), 2, 1, 4, 2 * 3600 * kTicksPerSecond};
  EXPECT_EQ(JournalText(match, MatchFormat::Standard()),
            "{\n"
            "  \"version\": 3,\n"
            "  \"format\": \"2x45\",\n"
            "  \"period\": 2,\n"
            "  \"start\": " + std::to_string(match.start) + ",\n"
            "  \"startLocal\": \"2026-05-16T20:47:10.000\",\n"
            "  \"startUtcOffsetSeconds\": 7200,\n"
            "  \"score1\": 2,\n"
            "  \"score2\": 1,\n"
            "  \"additionalMinutes\": 4,\n"
            "  \"shootout\": null\n"
            "}\n");
}

TEST(JournalText, KeepsTheFormatsNameAndTheKicksInTheOrderTheyWereRecorded) {
  const std::string text =
      JournalText(InTheShootout(Kicks({"2 scored", "1 missed", "2 missed"})), Format("2x40+2x10+pen"));
  EXPECT_NE(text.find("\n  \"format\": \"2x40+2x10+pen\",\n"), std::string::npos) << text;
  EXPECT_TRUE(text.ends_with("\n  \"shootout\": [\"2 scored\", \"1 missed\", \"2 missed\"]\n}\n")) << text;
  EXPECT_TRUE(JournalText(InTheShootout(Kicks({})), Format("2x40+2x10+pen")).ends_with("\"shootout\": []\n}\n"));
}

// A match and the format it is kept for.
struct Kept {
  const char* format;
  MatchState match;
};

void PrintTo(const Kept& c, std::ostream* out) { *out << c.format << " period " << c.match.period; }

class RoundTrip : public ::testing::TestWithParam<Kept> {};

TEST_P(RoundTrip, ReadsBackTheMatchAsWritten) {
  const JournalReading reading = ReadJournalText(JournalText(GetParam().match, Format(GetParam().format)));
  EXPECT_EQ(reading.error, "");
  EXPECT_EQ(reading.match, GetParam().match);
  EXPECT_EQ(reading.formatName, GetParam().format);
  EXPECT_TRUE(reading.startUtcOffsetKnown);
}

constexpr LocalTicks kMinute = 60 * kTicksPerSecond;

// Sudden death at its longest: every kick scored, 50 a team.
Shootout LongestShootout() {
  Shootout shootout{true};
  for (std::size_t round = 0; round < Shootout::kMostKicksPerTeam; ++round) {
    shootout.kicks.push_back({1, KickResult::kScored});
    shootout.kicks.push_back({2, KickResult::kScored});
  }
  return shootout;
}

// A shoot-out that is over, kept after its period has ended.
MatchState EndedAfterPenalties() {
  MatchState match{0, OnMatchDay(21, 10, 0), 0, 0, 0};
  match.shootout = Kicks({"1 scored", "2 missed", "1 scored", "2 missed", "1 scored", "2 missed"});
  return match;
}

INSTANTIATE_TEST_SUITE_P(
    Matches, RoundTrip,
    ::testing::Values(Kept{"2x45", MatchState{}},                                       // as a run starts
                      Kept{"2x45", MatchState{1, OnMatchDay(15, 2, 7, 300), 0, 0, 0}},  // first half under way
                      Kept{"2x45", MatchState{0, OnMatchDay(15, 2, 7, 300), 3, 2, 5}},  // ended: the start stays
                      Kept{"2x45", MatchState{2, At(2026, 12, 31, 23, 59, 59, 999), 999, 999, 99}},  // every maximum
                      Kept{"2x45", MatchState{1, At(9999, 12, 31, 23, 59, 59, 999), 1, 0, 0}},       // latest start
                      Kept{"2x45", MatchState{1, OnMatchDay(2, 30, 0), 0, 0, 0, 120 * kMinute}},     // summer time
                      Kept{"2x45", MatchState{2, OnMatchDay(20, 0, 0), 0, 0, 0, 765 * kMinute}},     // Chatham
                      Kept{"2x45", MatchState{1, OnMatchDay(20, 0, 0), 0, 0, 0, -210 * kMinute}},    // Newfoundland
                      Kept{"4x10", MatchState{4, OnMatchDay(20, 0, 0), 40, 38, 2}},                  // last quarter
                      Kept{"2x40+2x10+pen", InTheShootout(Kicks({}))},                              // just begun
                      Kept{"2x40+2x10+pen", InTheShootout(Kicks({"2 scored", "1 missed"}))},
                      Kept{"2x45+2x15+pen", InTheShootout(LongestShootout())},
                      Kept{"2x30+pen", EndedAfterPenalties()},
                      Kept{"1x60", MatchState{1, OnMatchDay(20, 0, 0), 0, 0, 0}}));

// A journal written before the start's offset was kept still restores: its start is a wall-clock
// time, and the reader says the offset is not known.
TEST(ReadJournalText, TakesAVersion1JournalWithoutTheOffset) {
  const MatchState match{1, OnMatchDay(15, 2, 7, 300), 1, 0, 3};
  const std::string text = " {\"score2\":0,\t\"additionalMinutes\" : 3,\r\n\"startLocal\":\"2026-05-16T15:02:07.300\","
                           "\"period\":1,\"score1\":1,\"version\":1,\"start\":" +
                           std::to_string(match.start) + "}";
  const JournalReading reading = ReadJournalText(text);
  EXPECT_EQ(reading.match, match);
  EXPECT_FALSE(reading.startUtcOffsetKnown);
  EXPECT_EQ(reading.formatName, "2x45");
}

// Before the format was kept every match was a standard one: a version 2 journal reads as 2x45,
// without a shoot-out, and its period must be one of two halves.
TEST(ReadJournalText, TakesAVersion2JournalAsAStandardMatch) {
  const MatchState match{2, OnMatchDay(20, 47, 10), 2, 1, 4, 2 * 3600 * kTicksPerSecond};
  const std::string text = "{\"version\": 2, \"period\": 2, \"start\": " + std::to_string(match.start) +
                           ", \"startLocal\": \"2026-05-16T20:47:10.000\", \"startUtcOffsetSeconds\": 7200, "
                           "\"score1\": 2, \"score2\": 1, \"additionalMinutes\": 4}";
  const JournalReading reading = ReadJournalText(text);
  EXPECT_EQ(reading.match, match);
  EXPECT_TRUE(reading.startUtcOffsetKnown);
  EXPECT_EQ(reading.formatName, "2x45");

  std::string thirdPeriod = text;
  thirdPeriod.replace(thirdPeriod.find("\"period\": 2"), 11, "\"period\": 3");
  EXPECT_EQ(ReadJournalText(thirdPeriod).error, "field \"period\" is 3, outside 0 to 2 for a 2x45 match");
}

TEST(ReadJournalText, AcceptsAnyFieldOrderAndJsonWhitespace) {
  const MatchState match{1, OnMatchDay(15, 2, 7, 300), 1, 0, 3};
  const std::string text = " {\"score2\":0,\t\"additionalMinutes\" : 3,\r\n\"startLocal\":\"2026-05-16T15:02:07.300\","
                           "\"period\":1,\"startUtcOffsetSeconds\":0,\"shootout\" :null,\"score1\":1,\"version\":3,"
                           "\"format\":\"2x45\",\"start\":" +
                           std::to_string(match.start) + "}";
  EXPECT_EQ(ReadJournalText(text).match, match);
}

TEST(ReadJournalText, RefusesEveryCutShortJournal) {
  const std::string text = JournalText(InTheShootout(Kicks({"1 scored", "2 missed"})), Format("2x40+2x10+pen"));
  // Only the final line end may go: everything shorter has lost part of the object.
  for (std::size_t length = 0; length + 1 < text.size(); ++length) {
    EXPECT_FALSE(ReadJournalText(text.substr(0, length)).match) << "cut at " << length;
  }
}

struct BadText {
  const char* what;
  std::string text;
  const char* error;
};

void PrintTo(const BadText& c, std::ostream* out) { *out << c.what; }

// The standard match, and one in the shoot-out, as valid journals.
const std::string kStandard = JournalText(MatchState{1, OnMatchDay(15, 2, 7, 300), 1, 0, 3}, MatchFormat::Standard());
const std::string kShootout =
    JournalText(InTheShootout(Kicks({"1 scored", "2 missed"})), Format("2x40+2x10+pen"));

// A valid journal with one field's value, up to the end of its line, written as given.
std::string With(const std::string& field, const std::string& value, std::string text = kStandard) {
  const std::size_t name = text.find("\"" + field + "\": ");
  const std::size_t begin = name + field.size() + 4;
  std::size_t end = text.find('\n', begin);
  if (text[end - 1] == ',') --end;
  text.replace(begin, end - begin, value);
  return text;
}

// The journal in the shoot-out with one field's value written as given.
std::string InShootoutWith(const std::string& field, const std::string& value) {
  return With(field, value, kShootout);
}

// The journal in the shoot-out with its kicks written as given.
std::string ShootoutOf(const std::vector<std::string>& kicks) {
  std::string list;
  for (const std::string& kick : kicks) list += (list.empty() ? "\"" : ", \"") + kick + "\"";
  return InShootoutWith("shootout", "[" + list + "]");
}

// The same journal without one field's line; the line before the last loses its comma with it.
std::string Without(const std::string& field) {
  std::string text = kStandard;
  const std::size_t line = text.find("  \"" + field + "\"");
  text.erase(line, text.find('\n', line) + 1 - line);
  if (text[line] == '}') text.erase(line - 2, 1);
  return text;
}

class BadTexts : public ::testing::TestWithParam<BadText> {};

TEST_P(BadTexts, AreRefusedWithAReason) {
  const JournalReading reading = ReadJournalText(GetParam().text);
  EXPECT_FALSE(reading.match);
  EXPECT_EQ(reading.error, GetParam().error);
}

const std::vector<std::string> kFiftyMissed(Shootout::kMostKicksPerTeam, "1 missed");

INSTANTIATE_TEST_SUITE_P(
    Cases, BadTexts,
    ::testing::Values(
        BadText{"empty", "", "the file is empty"},
        BadText{"blank", " \n\t", "the file is empty"},
        BadText{"not JSON", "period=2 score=2:1\n", "it is not a JSON object"},
        BadText{"an array", "[1, 2]", "it is not a JSON object"},
        BadText{"empty object", "{}", "field \"version\" is missing"},
        BadText{"text after the object", With("shootout", "null\n}\n{"), "something follows the object"},
        BadText{"newer version", With("version", "4"), "it is version 4, this program reads versions 1 to 3"},
        BadText{"version 0", With("version", "0"), "it is version 0, this program reads versions 1 to 3"},
        BadText{"version 1 with an offset", With("version", "1"),
                "unknown field \"startUtcOffsetSeconds\" in version 1"},
        BadText{"version 2 with a format", With("version", "2"), "unknown field \"format\" in version 2"},
        BadText{"missing offset", Without("startUtcOffsetSeconds"), "field \"startUtcOffsetSeconds\" is missing"},
        BadText{"offset beyond 18 hours", With("startUtcOffsetSeconds", "64801"),
                "field \"startUtcOffsetSeconds\" is 64801, outside -64800 to 64800"},
        BadText{"version as text", With("version", "\"1\""), "field \"version\" is not a whole number"},
        BadText{"period 3 of two halves", With("period", "3"),
                "field \"period\" is 3, outside 0 to 2 for a 2x45 match"},
        BadText{"period beyond the shoot-out", InShootoutWith("period", "6"),
                "field \"period\" is 6, outside 0 to 5 for a 2x40+2x10+pen match"},
        BadText{"period beyond any format", With("period", "8"), "field \"period\" is 8, outside 0 to 7"},
        BadText{"negative period", With("period", "-1"), "field \"period\" is -1, outside 0 to 7"},
        BadText{"negative score", With("score1", "-1"), "field \"score1\" is -1, outside 0 to 999"},
        BadText{"score too high", With("score2", "1000"), "field \"score2\" is 1000, outside 0 to 999"},
        BadText{"additional minutes too high", With("additionalMinutes", "100"),
                "field \"additionalMinutes\" is 100, outside 0 to 99"},
        BadText{"negative start", With("start", "-1"), "field \"start\" is -1, outside 0 to 2650467743999990000"},
        BadText{"number beyond 64 bits", With("score1", "99999999999999999999"),
                "field \"score1\" is not a whole number"},
        BadText{"fraction", With("score1", "1.0"), "field \"score1\" is not a whole number"},
        BadText{"exponent", With("score1", "1e0"), "field \"score1\" is not a whole number"},
        BadText{"leading zero", With("score1", "01"), "field \"score1\" is not a whole number"},
        BadText{"null", With("period", "null"), "field \"period\" is not a whole number"},
        BadText{"readable start disagrees", With("startLocal", "\"2026-05-16T15:02:08.300\""),
                "field \"startLocal\" does not match field \"start\""},
        BadText{"missing field", Without("score2"), "field \"score2\" is missing"},
        BadText{"missing readable start", Without("startLocal"), "field \"startLocal\" is missing"},
        BadText{"missing format", Without("format"), "field \"format\" is missing"},
        BadText{"missing shoot-out", Without("shootout"), "field \"shootout\" is missing"},
        BadText{"format no program plays", With("format", "\"2x99\""), "field \"format\" is not a match format"},
        BadText{"format not canonical", With("format", "\"2X45\""), "field \"format\" is not a match format"},
        BadText{"format as a number", With("format", "245"), "field \"format\" is not a plain string"},
        BadText{"format with an escape", With("format", "\"2x\\u00345\""), "field \"format\" is not a plain string"},
        BadText{"shoot-out in a format without one", With("shootout", "[]"),
                "field \"shootout\" is not null for a 2x45 match"},
        BadText{"no shoot-out in its period", InShootoutWith("shootout", "null"),
                "field \"shootout\" is null in the shoot-out's period"},
        BadText{"shoot-out in a period with a clock", InShootoutWith("period", "4"),
                "field \"shootout\" is not null in a period with a clock"},
        BadText{"shoot-out as text", InShootoutWith("shootout", "\"1 scored\""),
                "field \"shootout\" is neither null nor a list of kicks"},
        BadText{"shoot-out as true", InShootoutWith("shootout", "true"),
                "field \"shootout\" is neither null nor a list of kicks"},
        BadText{"kick of team 3", ShootoutOf({"1 scored", "3 scored"}),
                "kick 2 of field \"shootout\" is not \"1 scored\", \"1 missed\", \"2 scored\" or \"2 missed\""},
        BadText{"kick in capitals", ShootoutOf({"1 Scored"}),
                "kick 1 of field \"shootout\" is not \"1 scored\", \"1 missed\", \"2 scored\" or \"2 missed\""},
        BadText{"kick with two spaces", ShootoutOf({"1  scored"}),
                "kick 1 of field \"shootout\" is not \"1 scored\", \"1 missed\", \"2 scored\" or \"2 missed\""},
        BadText{"kick as a number", InShootoutWith("shootout", "[1]"),
                "kick 1 of field \"shootout\" is not \"1 scored\", \"1 missed\", \"2 scored\" or \"2 missed\""},
        BadText{"list in a list", InShootoutWith("shootout", "[[]]"),
                "kick 1 of field \"shootout\" is not \"1 scored\", \"1 missed\", \"2 scored\" or \"2 missed\""},
        BadText{"trailing comma in the kicks", InShootoutWith("shootout", "[\"1 scored\",]"),
                "kick 2 of field \"shootout\" is not \"1 scored\", \"1 missed\", \"2 scored\" or \"2 missed\""},
        BadText{"kicks not closed", InShootoutWith("shootout", "[\"1 scored\""),
                "field \"shootout\" is not a list of kicks"},
        BadText{"kick after the decision",
                ShootoutOf({"1 scored", "2 missed", "1 scored", "2 missed", "1 scored", "2 missed", "2 scored"}),
                "kick 7 of field \"shootout\" comes after the shoot-out was decided"},
        BadText{"more kicks than a team may take", [] {
                  std::vector<std::string> kicks = kFiftyMissed;
                  kicks.push_back("1 missed");
                  return ShootoutOf(kicks);
                }(),
                "field \"shootout\" has more than 50 kicks of team 1"},
        BadText{"shoot-out twice", InShootoutWith("shootout", "[], \"shootout\": []"),
                "field \"shootout\" appears twice"},
        BadText{"format twice", With("format", "\"2x45\", \"format\": \"2x45\""), "field \"format\" appears twice"},
        BadText{"a word after null", With("shootout", "nullx"), "the object is malformed"},
        BadText{"unknown field", With("period", "1, \"team\": 3"), "unknown field \"team\""},
        BadText{"field twice", With("period", "1, \"period\": 1"), "field \"period\" appears twice"},
        BadText{"trailing comma", With("shootout", "null,"), "a field name is malformed"},
        BadText{"escaped name", With("period", "1, \"sc\\u006fre1\": 1"), "a field name is malformed"},
        BadText{"no closing brace", "{\"version\": 1", "the file ends too early"},
        BadText{"missing comma", With("period", "1 \"x\": 1"), "the object is malformed"}));

// Fifty kicks of a team are the most a shoot-out keeps, and a journal holds them all.
TEST(ReadJournalText, TakesTheMostKicksATeamMayTake) {
  const JournalReading reading = ReadJournalText(ShootoutOf(kFiftyMissed));
  ASSERT_TRUE(reading.match) << reading.error;
  EXPECT_EQ(reading.match->shootout.kicks.size(), Shootout::kMostKicksPerTeam);
}

}  // namespace
}  // namespace velmarch::test
