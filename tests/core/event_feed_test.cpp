/*
 * Checks the text that match data becomes: JSON for feeds, captions, an HTML report and a CSV
 * report. Single events go through a table of rows, each giving one event with the exact JSON and
 * caption expected for it. The whole-match tests share one built match whose team names hold
 * markup, quotes, a comma and a leading equals sign, so the same names meet each format's own
 * escaping. Expected strings are compared byte for byte or searched as fragments, so member order
 * counts as well as content.
 */
#include "event_feed.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "zero_statistics_json.h"
#include "local_instant.h"
#include "match_feed.h"
#include "match_report.h"

namespace velmarch {
namespace {

// One table row: an event and the two texts it must give. The texts are plain pointers, which is
// enough because the rows fill them with string literals that live as long as the program.
struct EventCase {
  const char* what;
  MatchEvent event;
  const char* json;
  const char* caption;
};

// Names each row by what it shows in test output.
void PrintTo(const EventCase& c, std::ostream* out) { *out << c.what; }

class EventTexts : public ::testing::TestWithParam<EventCase> {};

// The comparison covers the whole JSON string, so an added, missing or reordered member fails its
// row.
TEST_P(EventTexts, GiveTheMembersOfTheirTypeAndACaption) {
  const EventCase& c = GetParam();
  EXPECT_EQ(EventJson(c.event), c.json) << c.what;
  EXPECT_EQ(EventCaption(c.event), c.caption) << c.what;
}

// Fields a row leaves out keep their defaults, and the rows pin how those read. Number 0 becomes a
// null number, an empty name a null name, and a player with neither becomes null as a whole. An
// empty minute stays "" in the JSON but vanishes from the caption with its space, giving "GOAL 9".
// Raw literals process no escapes, so the bytes of an accented letter stand in an ordinary literal
// between two raw ones, which the compiler joins.
INSTANTIATE_TEST_SUITE_P(
    Types, EventTexts,
    ::testing::Values(
        EventCase{"goal with a squad player",
                  {.id = 1, .type = EventType::kGoal, .team = 1, .minute = "46'", .player = {9, "A. Striker"}},
                  R"({"id":1,"type":"goal","team":1,"minute":"46'","player":{"number":9,"name":"A. Striker"},)"
                  R"("ownGoal":false,"penalty":false})",
                  "GOAL 46' 9 A. Striker"},
        EventCase{"goal without a scorer", {.id = 2, .type = EventType::kGoal, .team = 2, .minute = "45+2'"},
                  R"({"id":2,"type":"goal","team":2,"minute":"45+2'","player":null,"ownGoal":false,"penalty":false})",
                  "GOAL 45+2'"},
        EventCase{"own goal by number only",
                  {.id = 3, .type = EventType::kGoal, .team = 1, .minute = "12'", .player = {4, ""}, .ownGoal = true},
                  R"({"id":3,"type":"goal","team":1,"minute":"12'","player":{"number":4,"name":null},)"
                  R"("ownGoal":true,"penalty":false})",
                  "OWN GOAL 12' 4"},
        EventCase{"penalty goal by name only",
                  {.id = 4, .type = EventType::kGoal, .team = 2, .minute = "30'", .player = {0, "Ny\xc3\xa9"},
                   .penalty = true},
                  R"({"id":4,"type":"goal","team":2,"minute":"30'","player":{"number":null,"name":"Ny)"
                  "\xc3\xa9"
                  R"("},"ownGoal":false,"penalty":true})",
                  "PENALTY GOAL 30' Ny\xc3\xa9"},
        EventCase{"goal before the kick-off has no minute",
                  {.id = 10, .type = EventType::kGoal, .team = 1, .player = {9, ""}},
                  R"({"id":10,"type":"goal","team":1,"minute":"","player":{"number":9,"name":null},)"
                  R"("ownGoal":false,"penalty":false})",
                  "GOAL 9"},
        EventCase{"yellow card", {.id = 5, .type = EventType::kYellow, .team = 1, .minute = "23'", .player = {6, ""}},
                  R"({"id":5,"type":"yellow","team":1,"minute":"23'","player":{"number":6,"name":null}})",
                  "YELLOW CARD 23' 6"},
        EventCase{"second yellow",
                  {.id = 6, .type = EventType::kRed, .team = 1, .minute = "80'", .player = {6, ""}, .secondYellow = true},
                  R"({"id":6,"type":"red","team":1,"minute":"80'","player":{"number":6,"name":null},"secondYellow":true})",
                  "SECOND YELLOW 80' 6"},
        EventCase{"a name that needs escaping",
                  {.id = 7, .type = EventType::kRed, .team = 2, .minute = "1'", .player = {0, "<b>&\"\\"}},
                  R"({"id":7,"type":"red","team":2,"minute":"1'","player":{"number":null,"name":"<b>&\"\\"},)"
                  R"("secondYellow":false})",
                  "RED CARD 1' <b>&\"\\"},
        EventCase{"substitution",
                  {.id = 8, .type = EventType::kSubstitution, .team = 2, .minute = "60'", .player = {7, "B. Tired"},
                   .playerOn = {14, "C. Fresh"}},
                  R"({"id":8,"type":"substitution","team":2,"minute":"60'","playerOff":{"number":7,"name":"B. Tired"},)"
                  R"("playerOn":{"number":14,"name":"C. Fresh"}})",
                  "SUBSTITUTION 60' 14 C. Fresh on, 7 B. Tired off"},
        EventCase{"substitution with only the player on",
                  {.id = 9, .type = EventType::kSubstitution, .team = 1, .minute = "61'", .playerOn = {12, ""}},
                  R"({"id":9,"type":"substitution","team":1,"minute":"61'","playerOff":null,)"
                  R"("playerOn":{"number":12,"name":null}})",
                  "SUBSTITUTION 61' 12 on"}));

// Teams that need escaping everywhere they go.
MatchTeams TrickyTeams() {
  MatchTeams teams;
  teams.Team(1) = {.name = "<b>&\"", .shortName = "B&", .colour = "#1f4ea8", .textColour = "#ffffff",
                   .squad = {{9, "A. Striker"}}};
  // Colours and squad stay unset here, so the tests also see empty colour strings and an empty
  // squad list beside a filled one.
  teams.Team(2) = {.name = "Away, \"FC\"", .shortName = "=AW"};
  return teams;
}

// Without teams the two lists are still present and empty, whereas the teams document turns into
// null.
TEST(SquadsFeed, ListsEachTeamsPlayersInTheFilesOrder) {
  EXPECT_EQ(SquadsJson({}), R"({"home":[],"away":[]})");
  EXPECT_EQ(SquadsJson(TrickyTeams()), R"({"home":[{"number":9,"name":"A. Striker"}],"away":[]})");
}

TEST(TeamsFeed, IsNullUntilSetUpAndLeavesTheSquadsOut) {
  EXPECT_EQ(TeamsJson({}), "null");
  EXPECT_EQ(TeamsJson(TrickyTeams()),
            R"({"home":{"name":"<b>&\"","short":"B&","colour":"#1f4ea8","textColour":"#ffffff"},)"
            R"("away":{"name":"Away, \"FC\"","short":"=AW","colour":"","textColour":""}})");
}

// A match with tricky teams, one goal each and a card, in the second half at 2 - 1 after a restart.
MatchSnapshot TrickyMatch() {
  MatchEvents events;
  RecordKickOff(events, 1, test::OnMatchDay(15, 0, 0), 0);
  RecordKickOff(events, 2, test::OnMatchDay(16, 0, 0), 0);
  // No id is given: RecordEvent numbers the events from 1 in the order recorded. The two kick-offs
  // above use up no number, so this goal is event 1 and the last one event 4.
  RecordEvent(events, {.type = EventType::kGoal, .team = 1, .minute = "12'", .player = {9, "A. Striker"}});
  RecordEvent(events, {.type = EventType::kYellow, .team = 2, .minute = "30'", .player = {0, "=1+1"}});
  RecordEvent(events, {.type = EventType::kGoal, .team = 2, .minute = "50'", .ownGoal = true});
  RecordEvent(events, {.type = EventType::kGoal, .team = 1, .minute = "90+1'"});
  // The score is set by hand and has to agree with the goals above: team 1 has those at 12' and
  // 90+1', team 2 the own goal at 50', which is recorded under the team it counts for.
  MatchState state{.period = 2, .start = test::OnMatchDay(16, 0, 0), .score1 = 2, .score2 = 1};
  state.teams = std::make_shared<const MatchTeams>(TrickyTeams());
  state.events = std::make_shared<const MatchEvents>(events);
  return {state, test::OnMatchDay(16, 46, 0)};
}

TEST(MatchDocuments, CarryTeamsScoreTextAndEventsAndTheStreamLeavesTheListOut) {
  const MatchSnapshot snapshot = TrickyMatch();
  const std::string json = MatchJson(snapshot);
  // ZERO_STATISTICS_JSON must expand to a string literal, as it is joined to the raw literals on
  // either side. One long fragment also proves that these members are adjacent and in this order.
  EXPECT_NE(json.find(R"("scoreText":"2 - 1","short1":"B&","short2":"=AW","additionalShown":0,"phase":"playing","break":null,"finish":null,)" ZERO_STATISTICS_JSON R"(,"events":[{"id":1,)"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find(R"("teams":{"home":{"name":"<b>&\"")"), std::string::npos) << json;
  const std::string stream = MatchStreamJson(snapshot);
  EXPECT_EQ(stream.find("\"events\""), std::string::npos) << stream;
  // The stream must equal the match document cut before its event list and closed again, which
  // holds only while "events" is the last member. A member added after it would break this line.
  EXPECT_EQ(stream, json.substr(0, json.find(R"(,"events":)")) + "}");

  const std::string vmix = VmixJson(snapshot);
  EXPECT_NE(vmix.find(R"("name1":"<b>&\"","colour1":"#1f4ea8","textColour1":"#ffffff","shots1":0,)"), std::string::npos)
      << vmix;
  EXPECT_NE(vmix.find(R"("name2":"Away, \"FC\"","colour2":"","textColour2":"","shots2":0,)"), std::string::npos) << vmix;
  // The latest goal is the last one recorded, not the own goal before it, and the text ends by
  // closing an array around the object.
  EXPECT_NE(vmix.find(R"("saves2":0,"latestGoal":"GOAL 90+1'",)"
                      R"("phaseLine":"","breakCountdown":""}])"),
            std::string::npos)
      << vmix;
}

TEST(MatchReport, EscapesEveryTextForItsPage) {
  const std::string html = ReportHtml(TrickyMatch());
  EXPECT_NE(html.find("<h1>&lt;b&gt;&amp;&quot; 2 - 1 Away, &quot;FC&quot;</h1>"), std::string::npos) << html;
  // The heading check finds one escaped name; this one rules out the raw name anywhere on the
  // page.
  EXPECT_EQ(html.find("<b>&"), std::string::npos) << html;
  EXPECT_NE(html.find("<tr><td>Time 2</td><td>2026-05-16 16:00:00 +00:00</td><td>playing</td><td></td></tr>"),
            std::string::npos)
      << html;
  EXPECT_NE(html.find("<tr><td>50&#39;</td><td>Away, &quot;FC&quot;</td><td></td><td>own goal</td></tr>"),
            std::string::npos)
      << html;
  EXPECT_NE(html.find("<h2>Substitutions</h2>\n<p>None.</p>"), std::string::npos) << html;
  // HTML leaves "=1+1" as it is, while the CSV report puts an apostrophe before it.
  EXPECT_NE(html.find("<tr><td>30&#39;</td><td>Away, &quot;FC&quot;</td><td>=1+1</td></tr>"), std::string::npos)
      << html;
  EXPECT_EQ(html.find("shoot-out"), std::string::npos) << html;
}

TEST(MatchReport, WritesOneCsvRowPerEventQuotedAndDefused) {
  // The text opens with the UTF-8 byte order mark; its last hex escape ends before "record"
  // because r is no hex digit. Names with a quote or comma are quoted and their inner quotes
  // doubled. The apostrophe before =1+1 keeps a spreadsheet from reading it as a formula.
  // Kick-offs give no rows, and the last two columns stay empty for these events.
  EXPECT_EQ(ReportCsv(TrickyMatch()),
            "\xEF\xBB\xBFrecord,id,type,team,teamName,minute,player,playerOn,ownGoal,penalty,secondYellow,kick,result\r\n"
            "event,1,goal,1,\"<b>&\"\"\",12',9 A. Striker,,false,false,false,,\r\n"
            "event,2,yellow,2,\"Away, \"\"FC\"\"\",30','=1+1,,false,false,false,,\r\n"
            "event,3,goal,2,\"Away, \"\"FC\"\"\",50',,,true,false,false,,\r\n"
            "event,4,goal,1,\"<b>&\"\"\",90+1',,,false,false,false,,\r\n");
}

}  // namespace
}  // namespace velmarch
