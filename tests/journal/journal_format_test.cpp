// The journal's text: what it looks like to a person, that every match reads back as written, and
// that the reader refuses anything that is not exactly a journal.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "journal_format.h"
#include "local_instant.h"

namespace velmarch::test {
namespace {

TEST(JournalText, IsIndentedJsonWithTheReadableStartBesideTheTicks) {
  // The sixth value is the start's UTC offset in ticks, while the text holds it in seconds: 2 *
  // 3600 * kTicksPerSecond must come out as 7200.
  const MatchState match{2, OnMatchDay(20, 47, 10), 2, 1, 4, 2 * 3600 * kTicksPerSecond};
  // The whole text is compared, so field order, the two-space indent and the final line end are
  // all fixed. The tick count is taken from the match, but the readable start is spelled out,
  // which ties it to a known date and time.
  EXPECT_EQ(JournalText(match),
            "{\n"
            "  \"version\": 2,\n"
            "  \"period\": 2,\n"
            "  \"start\": " + std::to_string(match.start) + ",\n"
            "  \"startLocal\": \"2026-05-16T20:47:10.000\",\n"
            "  \"startUtcOffsetSeconds\": 7200,\n"
            "  \"score1\": 2,\n"
            "  \"score2\": 1,\n"
            "  \"additionalMinutes\": 4\n"
            "}\n");
}

class RoundTrip : public ::testing::TestWithParam<MatchState> {};

TEST_P(RoundTrip, ReadsBackTheMatchAsWritten) {
  const JournalReading reading = ReadJournalText(JournalText(GetParam()));
  EXPECT_EQ(reading.error, "");
  EXPECT_EQ(reading.match, GetParam());
  // This must hold for the rows with a zero offset too: a zero that was written down is a known
  // offset, unlike a version 1 journal that has none.
  EXPECT_TRUE(reading.startUtcOffsetKnown);
}

// Lets the offsets below be given in minutes: 765 * kMinute is 12 h 45 min, which the journal
// holds as 45900 seconds, and -210 * kMinute is -12600 seconds.
constexpr LocalTicks kMinute = 60 * kTicksPerSecond;

INSTANTIATE_TEST_SUITE_P(
    Matches, RoundTrip,
    ::testing::Values(MatchState{},                                       // as a run starts
                      MatchState{1, OnMatchDay(15, 2, 7, 300), 0, 0, 0},  // first half under way
                      MatchState{0, OnMatchDay(15, 2, 7, 300), 3, 2, 5},  // ended: the start stays
                      MatchState{2, At(2026, 12, 31, 23, 59, 59, 999), 999, 999, 99},  // every maximum
                      MatchState{1, At(9999, 12, 31, 23, 59, 59, 999), 1, 0, 0},       // latest start
                      MatchState{1, OnMatchDay(2, 30, 0), 0, 0, 0, 120 * kMinute},     // summer time
                      MatchState{2, OnMatchDay(20, 0, 0), 0, 0, 0, 765 * kMinute},     // Chatham
                      MatchState{1, OnMatchDay(20, 0, 0), 0, 0, 0, -210 * kMinute}));  // Newfoundland

// A journal written before the start's offset was kept still restores: its start is a wall-clock
// time, and the reader says the offset is not known.
TEST(ReadJournalText, TakesAVersion1JournalWithoutTheOffset) {
  // No offset is given here, so the match keeps its default one, and the reader must yield that
  // same match when the text has no offset.
  const MatchState match{1, OnMatchDay(15, 2, 7, 300), 1, 0, 3};
  const std::string text = " {\"score2\":0,\t\"additionalMinutes\" : 3,\r\n\"startLocal\":\"2026-05-16T15:02:07.300\","
                           "\"period\":1,\"score1\":1,\"version\":1,\"start\":" +
                           std::to_string(match.start) + "}";
  const JournalReading reading = ReadJournalText(text);
  EXPECT_EQ(reading.match, match);
  // A missing offset is no error in version 1: the match is still returned, and this flag alone
  // tells the caller that its offset was not read from the journal.
  EXPECT_FALSE(reading.startUtcOffsetKnown);
}

TEST(ReadJournalText, AcceptsAnyFieldOrderAndJsonWhitespace) {
  // In the text below the offset comes before the version, so the reader cannot rely on having
  // seen the version when it meets a field that only version 2 allows.
  const MatchState match{1, OnMatchDay(15, 2, 7, 300), 1, 0, 3};
  const std::string text = " {\"score2\":0,\t\"additionalMinutes\" : 3,\r\n\"startLocal\":\"2026-05-16T15:02:07.300\","
                           "\"period\":1,\"startUtcOffsetSeconds\":0,\"score1\":1,\"version\":2,\"start\":" +
                           std::to_string(match.start) + "}";
  EXPECT_EQ(ReadJournalText(text).match, match);
}

TEST(ReadJournalText, RefusesEveryCutShortJournal) {
  const std::string text = JournalText(MatchState{2, OnMatchDay(20, 47, 10), 2, 1, 4});
  // Only the final line end may go: everything shorter has lost part of the object.
  for (std::size_t length = 0; length + 1 < text.size(); ++length) {
    // The text ends in a brace and a line end, so the longest cut tried drops both; keeping one
    // character more would leave a whole object. For a three-character "{}\n" the lengths tried
    // would be 0 and 1.
    EXPECT_FALSE(ReadJournalText(text.substr(0, length)).match) << "cut at " << length;
  }
}

struct BadText {
  const char* what;
  std::string text;
  // Compared in full with the reader's error, so rewording a message in the reader means changing
  // its rows here.
  const char* error;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// BadText.
void PrintTo(const BadText& c, std::ostream* out) { *out << c.what; }

// A valid journal with one field's value written as given.
std::string With(const std::string& field, const std::string& value) {
  std::string text = JournalText(MatchState{1, OnMatchDay(15, 2, 7, 300), 1, 0, 3});
  // Matches the exact spelling JournalText uses, with one space after the colon. The field must be
  // one it writes, as a failed search is not checked.
  const std::size_t name = text.find("\"" + field + "\": ");
  // The 4 covers two quotes, the colon and the space: for score1 the value begins 6 + 4 = 10
  // characters after the opening quote.
  const std::size_t begin = name + field.size() + 4;
  // The old value ends at a comma, or at the line end for the last field. The new one goes in
  // unquoted and unescaped, so a row can also slip in more members: "1, \"team\": 3" for period
  // adds a field named team.
  text.replace(begin, text.find_first_of(",\n", begin) - begin, value);
  return text;
}

// The same journal without one field's line.
std::string Without(const std::string& field) {
  std::string text = JournalText(MatchState{1, OnMatchDay(15, 2, 7, 300), 1, 0, 3});
  const std::size_t line = text.find("  \"" + field + "\"");
  // The line goes together with its comma and line end, so the rest stays valid JSON as long as
  // the field is not the last one; removing additionalMinutes would leave a comma before the
  // brace.
  text.erase(line, text.find('\n', line) + 1 - line);
  return text;
}

class BadTexts : public ::testing::TestWithParam<BadText> {};

TEST_P(BadTexts, AreRefusedWithAReason) {
  const JournalReading reading = ReadJournalText(GetParam().text);
  EXPECT_FALSE(reading.match);
  EXPECT_EQ(reading.error, GetParam().error);
}

// Several rows also settle which complaint wins. An empty object lacks all the fields, but version
// is the one named. A start of -1 also disagrees with startLocal, yet its range is reported. The
// offset limit is 18 * 3600 = 64800 seconds, so 64801 is the first value refused. The escaped name
// spells score1 in JSON, and the reader refuses the escape itself instead of decoding it and
// finding a duplicate.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadTexts,
    ::testing::Values(
        BadText{"empty", "", "the file is empty"},
        BadText{"blank", " \n\t", "the file is empty"},
        BadText{"not JSON", "period=2 score=2:1\n", "it is not a JSON object"},
        BadText{"an array", "[1, 2]", "it is not a JSON object"},
        BadText{"empty object", "{}", "field \"version\" is missing"},
        BadText{"text after the object", With("additionalMinutes", "3\n}\n{"), "something follows the object"},
        BadText{"newer version", With("version", "3"), "it is version 3, this program reads versions 1 to 2"},
        BadText{"version 0", With("version", "0"), "it is version 0, this program reads versions 1 to 2"},
        BadText{"version 1 with an offset", With("version", "1"),
                "unknown field \"startUtcOffsetSeconds\" in version 1"},
        BadText{"missing offset", Without("startUtcOffsetSeconds"), "field \"startUtcOffsetSeconds\" is missing"},
        BadText{"offset beyond 18 hours", With("startUtcOffsetSeconds", "64801"),
                "field \"startUtcOffsetSeconds\" is 64801, outside -64800 to 64800"},
        BadText{"version as text", With("version", "\"1\""), "field \"version\" is not a whole number"},
        BadText{"period 3", With("period", "3"), "field \"period\" is 3, outside 0 to 2"},
        BadText{"negative period", With("period", "-1"), "field \"period\" is -1, outside 0 to 2"},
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
        BadText{"unknown field", With("period", "1, \"team\": 3"), "unknown field \"team\""},
        BadText{"field twice", With("period", "1, \"period\": 1"), "field \"period\" appears twice"},
        BadText{"trailing comma", With("additionalMinutes", "3,"), "a field name is malformed"},
        BadText{"escaped name", With("period", "1, \"sc\\u006fre1\": 1"), "a field name is malformed"},
        BadText{"no closing brace", "{\"version\": 1", "the file ends too early"},
        BadText{"missing comma", With("period", "1 \"x\": 1"), "the object is malformed"}));

}  // namespace
}  // namespace velmarch::test
