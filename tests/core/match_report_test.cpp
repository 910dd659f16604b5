// The match report's order and wording: events by minute with stoppage time after its minute, the
// card each card row names, and kick-offs with their UTC offset.
#include "match_report.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "local_instant.h"
#include "match_events.h"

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
  const std::size_t first = csv.find("\r\n3,yellow");
  const std::size_t second = csv.find("\r\n2,goal");
  const std::size_t third = csv.find("\r\n1,goal");
  ASSERT_NE(third, std::string::npos) << csv;
  EXPECT_LT(first, second) << csv;
  EXPECT_LT(second, third) << csv;
}

// A straight red read like a yellow: each card row names its card.
TEST(ReportCards, RowsSayWhichCard) {
  MatchEvents events;
  RecordEvent(events, {.type = EventType::kRed, .team = 1, .minute = "70'", .player = {4, "R. Ed"}});
  RecordEvent(events, {.type = EventType::kYellow, .team = 2, .minute = "12'", .player = {8, "Y. Ellow"}});
  RecordEvent(events, {.type = EventType::kRed, .team = 2, .minute = "80'", .player = {8, "Y. Ellow"},
                       .secondYellow = true});
  const std::string html = ReportHtml(WithEvents(events));
  EXPECT_NE(html.find("<th>Player</th><th>Card</th>"), std::string::npos) << html;
  const std::size_t yellow = html.find("<td>12&#39;</td><td>Team 2</td><td>8 Y. Ellow</td><td>yellow</td>");
  const std::size_t red = html.find("<td>70&#39;</td><td>Team 1</td><td>4 R. Ed</td><td>red</td>");
  const std::size_t second = html.find("<td>80&#39;</td><td>Team 2</td><td>8 Y. Ellow</td><td>second yellow</td>");
  ASSERT_NE(yellow, std::string::npos) << html;
  ASSERT_NE(red, std::string::npos) << html;
  ASSERT_NE(second, std::string::npos) << html;
  EXPECT_LT(yellow, red);
  EXPECT_LT(red, second);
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
