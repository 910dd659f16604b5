// The match report's order and wording: events by minute with stoppage time after its minute, the
// card each card row names, and kick-offs with their UTC offset.
#include "match_report.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "local_instant.h"
#include "match_events.h"
#include "played_match.h"
#include "scoped_format.h"

namespace velmarch {
namespace {

using test::At;

constexpr LocalTicks kHour = 3600 * kTicksPerSecond;

// A snapshot of a match with these events and kick-offs, no teams.
MatchSnapshot WithEvents(const MatchEvents& events) {
  return {.state = {.period = 2, .events = std::make_shared<const MatchEvents>(events)}};
}

// The minutes of events, in order.
std::vector<std::string> Minutes(const std::vector<MatchEvent>& events) {
  std::vector<std::string> minutes;
  for (const MatchEvent& event : events) minutes.push_back(event.minute);
  return minutes;
}

// The recorded order of a list, each event's minute, and where the report puts them.
struct OrderCase {
  const char* what;
  std::vector<std::string> recorded;
  std::vector<std::string> ordered;
};

void PrintTo(const OrderCase& c, std::ostream* out) { *out << c.what; }

class ReportOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(ReportOrder, ListsEventsByMinuteWithStoppageTimeAfterItsMinute) {
  const OrderCase& c = GetParam();
  MatchEvents events;
  for (const std::string& minute : c.recorded) RecordEvent(events, {.type = EventType::kYellow, .minute = minute});
  EXPECT_EQ(Minutes(InMinuteOrder(events.events)), c.ordered);
}

INSTANTIATE_TEST_SUITE_P(
    Minutes, ReportOrder,
    ::testing::Values(OrderCase{"as recorded", {"3'", "45'", "45+2'", "46'"}, {"3'", "45'", "45+2'", "46'"}},
                      OrderCase{"an edited minute sorts into place", {"45+2'", "46'", "12'", "45'"},
                                {"12'", "45'", "45+2'", "46'"}},
                      // Compared as numbers, not as text: "9'" before "10'", "45+10'" after "45+9'".
                      OrderCase{"numbers, not text", {"10'", "9'", "45+10'", "45+9'", "100'"},
                                {"9'", "10'", "45+9'", "45+10'", "100'"}},
                      OrderCase{"stoppage time of the second half before extra time",
                                {"91'", "90+4'", "105+1'", "106'"}, {"90+4'", "91'", "105+1'", "106'"}},
                      OrderCase{"no minute last", {"", "50'", "", "2'"}, {"2'", "50'", "", ""}}));

TEST(ReportOrder, KeepsTheRecordedOrderWithinAMinute) {
  MatchEvents events;
  RecordEvent(events, {.type = EventType::kYellow, .minute = "45+2'"});
  RecordEvent(events, {.type = EventType::kGoal, .minute = "45+2'"});
  RecordEvent(events, {.type = EventType::kRed, .minute = "30'"});
  RecordEvent(events, {.type = EventType::kSubstitution, .minute = "45+2'"});
  std::vector<int> ids;
  for (const MatchEvent& event : InMinuteOrder(events.events)) ids.push_back(event.id);
  EXPECT_EQ(ids, (std::vector<int>{3, 1, 2, 4}));
}

// The CSV, one row a line after the header, follows the same order.
TEST(ReportOrder, CsvRowsFollowTheMinutes) {
  MatchEvents events;
  RecordEvent(events, {.type = EventType::kGoal, .team = 1, .minute = "46'"});
  RecordEvent(events, {.type = EventType::kGoal, .team = 2, .minute = "45+2'"});
  RecordEvent(events, {.type = EventType::kYellow, .team = 1, .minute = "45'"});
  const std::string csv = ReportCsv(WithEvents(events));
  const std::size_t first = csv.find("\r\nevent,3,yellow");
  const std::size_t second = csv.find("\r\nevent,2,goal");
  const std::size_t third = csv.find("\r\nevent,1,goal");
  ASSERT_NE(third, std::string::npos) << csv;
  EXPECT_LT(first, second) << csv;
  EXPECT_LT(second, third) << csv;
}

// A straight red read like a yellow: the cards are grouped by colour, yellow, second yellow and
// red, each group in the order of the minutes.
TEST(ReportCards, AreGroupedByColour) {
  MatchEvents events;
  RecordEvent(events, {.type = EventType::kRed, .team = 1, .minute = "70'", .player = {4, "R. Ed"}});
  RecordEvent(events, {.type = EventType::kYellow, .team = 2, .minute = "12'", .player = {8, "Y. Ellow"}});
  RecordEvent(events, {.type = EventType::kRed, .team = 2, .minute = "80'", .player = {8, "Y. Ellow"},
                       .secondYellow = true});
  RecordEvent(events, {.type = EventType::kYellow, .team = 1, .minute = "5'", .player = {3}});
  const std::string html = ReportHtml(WithEvents(events));
  const std::string head = "<table><thead><tr><th>Minute</th><th>Team</th><th>Player</th></tr></thead><tbody>\n";
  EXPECT_NE(html.find("<h2>Cards</h2>\n<h3>Yellow cards</h3>\n" + head +
                      "<tr><td>5&#39;</td><td>Team 1</td><td>3</td></tr>\n"
                      "<tr><td>12&#39;</td><td>Team 2</td><td>8 Y. Ellow</td></tr>\n</tbody></table>\n"
                      "<h3>Second yellow cards</h3>\n" + head +
                      "<tr><td>80&#39;</td><td>Team 2</td><td>8 Y. Ellow</td></tr>\n</tbody></table>\n"
                      "<h3>Red cards</h3>\n" + head +
                      "<tr><td>70&#39;</td><td>Team 1</td><td>4 R. Ed</td></tr>\n</tbody></table>\n</section>"),
            std::string::npos)
      << html;
  // A colour without a card has no heading; a match without cards says so.
  MatchEvents yellowOnly;
  RecordEvent(yellowOnly, {.type = EventType::kYellow, .minute = "5'"});
  EXPECT_EQ(ReportHtml(WithEvents(yellowOnly)).find("Red cards"), std::string::npos);
  EXPECT_NE(ReportHtml(WithEvents({})).find("<h2>Cards</h2>\n<p>None.</p>"), std::string::npos);
}

struct ScoresCase {
  const char* what;
  const char* format;
  test::PlayedMatch played;
  // The rows of the scores table, or "" for none.
  const char* rows;
};

void PrintTo(const ScoresCase& c, std::ostream* out) { *out << c.what; }

class ReportScores : public ::testing::TestWithParam<ScoresCase> {};

// Half-time falls between the halves, or after the second of four quarters; three periods have
// none. Each score shows once its period has ended.
TEST_P(ReportScores, ShowTheScoreAtEachBreakThatHasCome) {
  const test::ScopedFormat format(GetParam().format);
  const std::string html = ReportHtml({test::StateOf(GetParam().played)});
  const std::string section = html.substr(html.find("<section id=\"scores\">"));
  const std::string none = "<h2>Scores</h2>\n<p>No period has ended yet.</p>";
  const std::string table = std::string("<tbody>\n") + GetParam().rows + "</tbody>";
  EXPECT_NE(section.find(*GetParam().rows == '\0' ? none : table), std::string::npos) << section;
}

#define SCORE_ROW(label, score) "<tr><td>" label "</td><td>" score "</td></tr>\n"

INSTANTIATE_TEST_SUITE_P(
    Formats, ReportScores,
    ::testing::Values(
        ScoresCase{"first half running", "2x45", {{1}, 1, {{1, "3'"}}}, ""},
        ScoresCase{"second half running", "2x45", {{1, 2}, 2, {{1, "45+1'"}, {2, "46'"}}}, SCORE_ROW("Half-time", "1 - 0")},
        ScoresCase{"after the second half", "2x45", {{1, 2}, 0, {{1, "45+1'"}, {2, "46'"}, {2, ""}}},
                   SCORE_ROW("Half-time", "1 - 0") SCORE_ROW("Full time", "1 - 2")},
        ScoresCase{"quarters: half-time after the second", "4x10", {{1, 2, 3}, 3, {{1, "12'"}, {2, "21'"}}},
                   SCORE_ROW("Half-time", "1 - 0")},
        ScoresCase{"thirds: no half-time", "3x20", {{1, 2, 3}, 0, {{1, "12'"}}}, SCORE_ROW("Full time", "1 - 0")},
        ScoresCase{"a cup final to penalties", "2x45+2x15+pen",
                   {{1, 2, 3, 4, 5}, 0, {{1, "23'"}, {2, "88'"}, {1, "105+1'"}, {2, "119'"}}, "ssmssssmms"},
                   SCORE_ROW("Half-time", "1 - 0") SCORE_ROW("Full time", "1 - 1")
                       SCORE_ROW("After extra time", "2 - 2") SCORE_ROW("Penalties", "3 - 4")},
        ScoresCase{"a shoot-out under way", "2x45+pen", {{1, 2, 3}, 3, {}, "sm"},
                   SCORE_ROW("Half-time", "0 - 0") SCORE_ROW("Full time", "0 - 0")
                       SCORE_ROW("Penalties so far", "1 - 0")}));

#undef SCORE_ROW

// The shoot-out kick by kick in the order taken: the team, its kick number, what became of it and
// the score after it; then the winner.
TEST(ReportShootout, ListsEveryKickWithTheScoreAfterIt) {
  const test::ScopedFormat format("2x45+2x15+pen");
  const std::string html = ReportHtml({test::StateOf({{1, 2, 3, 4, 5}, 0, {}, "ssmssssmms"})});
  EXPECT_NE(html.find("<tr><td>Team 1</td><td>1</td><td>scored</td><td>1 - 0</td></tr>\n"
                      "<tr><td>Team 2</td><td>1</td><td>scored</td><td>1 - 1</td></tr>\n"
                      "<tr><td>Team 1</td><td>2</td><td>missed</td><td>1 - 1</td></tr>\n"),
            std::string::npos)
      << html;
  EXPECT_NE(html.find("<tr><td>Team 2</td><td>5</td><td>scored</td><td>3 - 4</td></tr>\n</tbody></table>\n"
                      "<p>Team 2 won the shoot-out 4-3.</p>"),
            std::string::npos)
      << html;
  const std::string undecided = ReportHtml({test::StateOf({{1, 2, 3, 4, 5}, 5, {}, "s"})});
  EXPECT_NE(undecided.find("<p>Not decided.</p>"), std::string::npos) << undecided;
}

// The CSV's kicks follow its events, each with its team's kick number and what became of it.
TEST(ReportShootout, CsvHasARowPerKickAfterTheEvents) {
  const test::ScopedFormat format("2x45+pen");
  const std::string csv = ReportCsv({test::StateOf({{1, 2, 3}, 3, {{2, "7'"}}, "smm"})});
  EXPECT_NE(csv.find("\r\nevent,1,goal,2,Team 2,7',,,false,false,false,,\r\n"
                     "kick,,,1,Team 1,,,,,,,1,scored\r\n"
                     "kick,,,2,Team 2,,,,,,,1,missed\r\n"
                     "kick,,,1,Team 1,,,,,,,2,missed\r\n"),
            std::string::npos)
      << csv;
  EXPECT_TRUE(csv.ends_with("missed\r\n")) << csv;
}

// The date is the first kick-off's, for people; A4 paper with margins.
TEST(ReportPage, GivesTheDateAndPrintsOnA4) {
  const std::string html = ReportHtml({test::StateOf({{1, 2}, 2})});
  EXPECT_NE(html.find("<p class=\"details\">Saturday 16 May 2026 &middot; Format 2x45</p>"), std::string::npos)
      << html;
  EXPECT_NE(html.find("@page{size:A4;margin:"), std::string::npos) << html;
}

// A period of the log shows its end in the offset it ended in, the minutes announced in it and the
// time played beyond its 45 minutes, counted in UTC across the hour the clock went back in (1:47:30
// from kick-off to end, though the wall clock moved 47:30).
TEST(ReportKickOffs, PeriodsShowTheirEndsAndAdditionalMinutesAnnouncedAndPlayed) {
  MatchEvents events;
  RecordKickOff(events, 1, At(2026, 10, 25, 1, 20, 0), 2 * kHour);
  RecordPeriodAdditional(events, 2);
  RecordPeriodEnd(events, At(2026, 10, 25, 2, 7, 30), kHour, 1, 0);
  RecordKickOff(events, 2, At(2026, 10, 25, 2, 22, 0), kHour);
  const std::string html = ReportHtml(WithEvents(events));
  EXPECT_NE(html.find("<tr><td>Time 1</td><td>2026-10-25 01:20:00 +02:00</td><td>2026-10-25 02:07:30 +01:00</td>"
                      "<td>+2 (62:30 played)</td></tr>\n<tr><td>Time 2</td><td>2026-10-25 02:22:00 +01:00</td><td>playing</td>"
                      "<td></td></tr>"),
            std::string::npos)
      << html;
  EXPECT_NE(html.find("<tr><td>Half-time</td><td>1 - 0</td></tr>"), std::string::npos) << html;
}

// In the hour a clock goes back in, one wall-clock time names two instants; the offset says which.
TEST(ReportKickOffs, CarryTheirUtcOffset) {
  MatchEvents events;
  RecordKickOff(events, 1, At(2026, 10, 25, 2, 5, 0), 2 * kHour);
  RecordKickOff(events, 2, At(2026, 10, 25, 2, 58, 35), kHour);
  const std::string html = ReportHtml(WithEvents(events));
  EXPECT_NE(html.find("<td>Time 1</td><td>2026-10-25 02:05:00 +02:00</td>"), std::string::npos) << html;
  EXPECT_NE(html.find("<td>Time 2</td><td>2026-10-25 02:58:35 +01:00</td>"), std::string::npos) << html;
  MatchEvents west;
  RecordKickOff(west, 1, At(2026, 5, 16, 15, 0, 0), -(3 * kHour + 30 * 60 * kTicksPerSecond));
  const std::string westHtml = ReportHtml(WithEvents(west));
  EXPECT_NE(westHtml.find("<td>Time 1</td><td>2026-05-16 15:00:00 -03:30</td>"), std::string::npos) << westHtml;
}

}  // namespace
}  // namespace velmarch
