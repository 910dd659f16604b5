// The control API's decision on a plain request record, the report of refused keys, and the path the
// routes see: the parts of a control request that need no socket.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "control_request.h"
#include "refused_key_log.h"
#include "request_target.h"

namespace velmarch {
namespace {

using ::testing::ElementsAre;

// The key the test policy expects. Requests carry it behind "Bearer ", and the wrong-key requests
// send "Bearer nope" instead.
constexpr char kKey[] = "0123456789abcdef0123456789abcdef";
const std::string kBearer = std::string("Bearer ") + kKey;
// Arrival time stamped on the requests, in milliseconds since the Unix epoch, as the deadline
// header counts them. Being fixed, it lets a case stand exactly on the edge: a deadline of kNow -
// 1 is refused with 409, while kNow itself still passes.
constexpr std::int64_t kNow = 1'800'000'000'000;

// The squads test compares the reply with this text byte for byte, so a reply that was parsed and
// written again with other spacing or member order would fail.
constexpr char kSquads[] = R"({"home":[{"number":9,"name":"A. Striker"}],"away":[]})";

// The policy the tests decide by: the key, the largest body in bytes, and two callbacks giving the
// current match and the squads. A body of 1025 bytes therefore gets 413, and the match's revision
// 41 comes back as an ETag of 41 in quotes.
ControlPolicy Policy() {
  return {kKey, 1024, [] { return MatchDocument{R"({"score1":3})", 41}; }, [] { return std::string(kSquads); }};
}

// A request of the squads by method with the given headers.
ControlRequest SquadsRequest(RequestMethod method, HeaderLines headers) {
  // Unlike Post, this adds no key, so a caller can leave it out, send a wrong one or send two. The
  // body stays empty.
  return {method, "/control/squads", std::move(headers), "", "192.0.2.7", kNow};
}

// A POST of body to path with the key and the given further headers.
ControlRequest Post(std::string path, std::string body, HeaderLines more = {}) {
  // The key goes in first and is not replaced by what follows, so a caller that passes another
  // Authorization builds a request with two. Cases that need no key at all have to spell out a
  // ControlRequest.
  HeaderLines headers{{"Authorization", kBearer}};
  // Appended as they stand, with no merging by name: this is how the rows with two Content-Length
  // headers or a second key in lower case come about.
  headers.insert(headers.end(), more.begin(), more.end());
  return {RequestMethod::kPost, std::move(path), std::move(headers), std::move(body), "192.0.2.7", kNow};
}

// One row of the table: a request that must be turned away, with the status and sentence it must
// get.
struct RefusedRequest {
  const char* what;
  ControlRequest request;
  int status;
  // Compared whole with the "error" member of the reply's JSON body, so changing one word of a
  // sentence in the server breaks its rows here.
  std::string error;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RefusedRequest. Without it a failing row would be shown as raw bytes instead of its short name.
void PrintTo(const RefusedRequest& c, std::ostream* out) { *out << c.what; }

class RefusedRequests : public ::testing::TestWithParam<RefusedRequest> {};

// The missing command matters as much as the status: a decision with the right refusal that still
// carried a command would contradict its own reply.
TEST_P(RefusedRequests, AnswerWithTheirStatusAndSentenceAndNoCommand) {
  const ControlDecision decision = DecideControl(GetParam().request, Policy());
  EXPECT_FALSE(decision.command);
  EXPECT_EQ(decision.reply.status, GetParam().status);
  // parse throws on a body that is not valid JSON, invalid UTF-8 included, and at throws when
  // "error" is missing. GoogleTest reports either exception as a failure of the row.
  EXPECT_EQ(nlohmann::json::parse(decision.reply.body).at("error"), GetParam().error);
}

// Shared by the rows and the tests below. The expected sentences spell the name out themselves, so
// renaming the header means changing both.
const std::string kDeadlineHeader = "Velmarch-Deadline";

// Some rows pin more than their name says. The 1025 spaces are not JSON either, yet the answer is
// 413, so size is judged before the body is parsed. The two Content-Length headers agree with each
// other and with the 9 bytes of {"add":1}, and are still refused. The large teams body is 17 +
// 1024 + 3 = 1044 bytes. In the first row the two bad bytes become two U+FFFD characters of three
// bytes each.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedRequests,
    ::testing::Values(
        // Bytes that are no UTF-8 in the quoted path are replaced, never thrown on.
        RefusedRequest{"invalid UTF-8 path", Post("/control/\xff\xfe", ""), 404,
                       "There is no control command at /control/\xEF\xBF\xBD\xEF\xBF\xBD."},
        RefusedRequest{"two keys", Post("/control/score1", R"({"add":1})", {{"authorization", kBearer}}), 400,
                       "The request carries Authorization twice."},
        RefusedRequest{"two lengths", Post("/control/score1", R"({"add":1})", {{"Content-Length", "9"}, {"content-length", "9"}}),
                       400, "The request carries Content-Length twice."},
        RefusedRequest{"If-Match not a revision", Post("/control/score1", R"({"add":1})", {{"If-Match", "\"a1\""}}), 400,
                       "If-Match must be a revision as the ETag gives it, such as \"12\"."},
        RefusedRequest{"If-Match weak", Post("/control/score1", R"({"add":1})", {{"If-Match", "W/\"4\""}}), 400,
                       "If-Match must be a revision as the ETag gives it, such as \"12\"."},
        RefusedRequest{"If-Match negative", Post("/control/score1", R"({"add":1})", {{"If-Match", "-4"}}), 400,
                       "If-Match must be a revision as the ETag gives it, such as \"12\"."},
        RefusedRequest{"deadline not a number", Post("/control/score1", R"({"add":1})", {{kDeadlineHeader, "soon"}}), 400,
                       "Velmarch-Deadline must be milliseconds since the Unix epoch on the server's clock."},
        RefusedRequest{"deadline beyond 64 bits",
                       Post("/control/score1", R"({"add":1})", {{kDeadlineHeader, "99999999999999999999"}}), 400,
                       "Velmarch-Deadline must be milliseconds since the Unix epoch on the server's clock."},
        RefusedRequest{"deadline passed",
                       Post("/control/score1", R"({"add":1})", {{kDeadlineHeader, std::to_string(kNow - 1)}}), 409,
                       "The command arrived after its deadline; nothing was changed."},
        // The shoot-out's commands take the same road as every other.
        RefusedRequest{"kick without the key",
                       ControlRequest{RequestMethod::kPost, "/control/shootout", {}, R"({"undo":true})", "192.0.2.7", kNow},
                       401, "The control key is missing or wrong: send it as \"Authorization: Bearer <key>\"."},
        RefusedRequest{"kick by PUT",
                       ControlRequest{RequestMethod::kPut, "/control/shootout", {{"Authorization", kBearer}}, R"({"undo":true})", "", kNow},
                       405, "Control commands are sent with POST."},
        RefusedRequest{"kick body too large", Post("/control/shootout", std::string(1025, ' ')), 413,
                       "The body is larger than 1024 bytes."},
        RefusedRequest{"kick of team 3", Post("/control/shootout", R"({"team":3,"kick":"scored"})"), 400,
                       "\"team\" must be 1 or 2."},
        RefusedRequest{"kick with If-Match not a revision",
                       Post("/control/shootout", R"({"undo":true})", {{"If-Match", "\"x\""}}), 400,
                       "If-Match must be a revision as the ETag gives it, such as \"12\"."},
        RefusedRequest{"kick after its deadline",
                       Post("/control/shootout", R"({"team":1,"kick":"missed"})", {{kDeadlineHeader, std::to_string(kNow - 1)}}),
                       409, "The command arrived after its deadline; nothing was changed."},
        RefusedRequest{"a shoot-out path below the command", Post("/control/shootout/undo", R"({"undo":true})"), 404,
                       "There is no control command at /control/shootout/undo."},
        // So do the event and teams commands.
        RefusedRequest{"event without the key",
                       ControlRequest{RequestMethod::kPost, "/control/event", {}, R"({"type":"goal","team":1})", "192.0.2.7", kNow},
                       401, "The control key is missing or wrong: send it as \"Authorization: Bearer <key>\"."},
        RefusedRequest{"teams by GET",
                       ControlRequest{RequestMethod::kGet, "/control/teams", {{"Authorization", kBearer}}, "", "", kNow}, 405,
                       "Control commands are sent with POST."},
        RefusedRequest{"teams body too large", Post("/control/teams", R"({"home":{"name":")" + std::string(1024, 'a') + R"("}})"),
                       413, "The body is larger than 1024 bytes."},
        RefusedRequest{"event of team 3", Post("/control/event", R"({"type":"goal","team":3})"), 400, "\"team\" must be 1 or 2."},
        RefusedRequest{"event with If-Match not a revision",
                       Post("/control/event", R"({"id":1,"delete":true})", {{"If-Match", "later"}}), 400,
                       "If-Match must be a revision as the ETag gives it, such as \"12\"."},
        RefusedRequest{"teams after their deadline",
                       Post("/control/teams", R"({"home":{"name":"Rovers"}})", {{kDeadlineHeader, std::to_string(kNow - 1)}}),
                       409, "The command arrived after its deadline; nothing was changed."},
        RefusedRequest{"events is no command", Post("/control/events", R"({"id":1,"delete":true})"), 404,
                       "There is no control command at /control/events."},
        RefusedRequest{"check without the key",
                       ControlRequest{RequestMethod::kPost, "/control/check", {}, "", "192.0.2.7", kNow}, 401,
                       "The control key is missing or wrong: send it as \"Authorization: Bearer <key>\"."},
        RefusedRequest{"check by GET", ControlRequest{RequestMethod::kGet, "/control/check", {{"Authorization", kBearer}}, "", "", kNow},
                       405, "Control commands are sent with POST."},
        // The squads are read with the key like every command, and with GET.
        RefusedRequest{"squads without the key", SquadsRequest(RequestMethod::kGet, {}), 401,
                       "The control key is missing or wrong: send it as \"Authorization: Bearer <key>\"."},
        RefusedRequest{"squads with a wrong key", SquadsRequest(RequestMethod::kGet, {{"Authorization", "Bearer nope"}}), 401,
                       "The control key is missing or wrong: send it as \"Authorization: Bearer <key>\"."},
        RefusedRequest{"squads with the key twice",
                       SquadsRequest(RequestMethod::kGet, {{"Authorization", kBearer}, {"Authorization", kBearer}}), 400,
                       "The request carries Authorization twice."},
        RefusedRequest{"squads by POST", Post("/control/squads", ""), 405, "The squads are read with GET."},
        RefusedRequest{"squads by DELETE", SquadsRequest(RequestMethod::kDelete, {{"Authorization", kBearer}}), 405,
                       "The squads are read with GET."},
        RefusedRequest{"a path below the squads", Post("/control/squads/home", ""), 404,
                       "There is no control command at /control/squads/home."}));

TEST(ControlDecision, TheRevisionAndTheDeadlineTravelWithTheCommand) {
  // The header's value is 17 with its quotes, the form in which an ETag gives it, so a client can
  // send the tag back unchanged.
  const auto quoted = DecideControl(Post("/control/score1", R"({"add":1})", {{"If-Match", "\"17\""}}), Policy());
  // Stops the test when there is no command, since the next line reads through the optional.
  ASSERT_TRUE(quoted.command);
  EXPECT_EQ(quoted.command->ifMatch, 17U);
  // Quotes are not required and blanks around the number are dropped, so this value gives 18.
  EXPECT_EQ(DecideControl(Post("/control/score1", R"({"add":1})", {{"If-Match", " 18 "}}), Policy()).command->ifMatch, 18U);
  // In HTTP "*" matches whatever revision is current, so there is no number to compare and ifMatch
  // stays empty.
  EXPECT_EQ(DecideControl(Post("/control/score1", R"({"add":1})", {{"If-Match", "*"}}), Policy()).command->ifMatch,
            std::nullopt);
  // From ifMatch alone, a missing header and "*" look the same.
  EXPECT_EQ(DecideControl(Post("/control/score1", R"({"add":1})"), Policy()).command->ifMatch, std::nullopt);
  // A deadline not yet passed lets the command through, the very millisecond included.
  EXPECT_TRUE(DecideControl(Post("/control/score1", R"({"add":1})", {{kDeadlineHeader, std::to_string(kNow)}}), Policy())
                  .command);
  // "restart" is a further member beside "set", and it has to survive the parse as a flag of its
  // own.
  const auto restart = DecideControl(Post("/control/period", R"({"set":1,"restart":true})"), Policy());
  ASSERT_TRUE(restart.command);
  EXPECT_TRUE(restart.command->restart);
}

TEST(ControlDecision, AKickTravelsWithItsRevision) {
  // The deadline lies 5000 ms after arrival, so both headers are present and neither stands in the
  // way of the kick.
  const auto kick = DecideControl(Post("/control/shootout", R"({"team":2,"kick":"missed"})",
                                       {{"If-Match", "\"9\""}, {kDeadlineHeader, std::to_string(kNow + 5000)}}),
                                  Policy());
  ASSERT_TRUE(kick.command);
  EXPECT_EQ(kick.command->target, ControlTarget::kShootout);
  // The team keeps its number from the body, 1 or 2; it is not turned into an index, unlike the
  // sides of a teams command.
  EXPECT_EQ(kick.command->team, 2);
  EXPECT_EQ(kick.command->kick, KickResult::kMissed);
  // A recorded kick must not arrive with the undo flag set, or it could be taken for a removal.
  EXPECT_FALSE(kick.command->undo);
  EXPECT_EQ(kick.command->ifMatch, 9U);
  // An undo is complete without a team or a kick.
  EXPECT_TRUE(DecideControl(Post("/control/shootout", R"({"undo":true})"), Policy()).command->undo);
}

TEST(ControlDecision, AnEventAndTeamsCommandTravelWithTheirRevision) {
  const auto goal = DecideControl(Post("/control/event", R"({"type":"goal","team":1,"player":9})", {{"If-Match", "\"4\""}}),
                                  Policy());
  ASSERT_TRUE(goal.command);
  EXPECT_EQ(goal.command->target, ControlTarget::kEvent);
  EXPECT_EQ(goal.command->ifMatch, 4U);
  // The event is an optional inside the command, so it needs its own check before the player is
  // read.
  ASSERT_TRUE(goal.command->event);
  // The player sent as the bare number 9 becomes an EventPlayer. The extra parentheses keep the
  // preprocessor from splitting the macro's arguments at the comma inside the braces.
  EXPECT_EQ(goal.command->event->player, (EventPlayer{9, ""}));
  // One side with one member is enough: neither "home" nor the away team's name has to be sent.
  const auto teams = DecideControl(Post("/control/teams", R"({"away":{"short":"SCU"}})"), Policy());
  ASSERT_TRUE(teams.command);
  EXPECT_EQ(teams.command->target, ControlTarget::kTeams);
  // The sides are indexed from 0, so "away" is at 1.
  EXPECT_EQ(teams.command->teams[1].shortName, "SCU");
}

// A recorded event's id is the last member of the reply's match; every other reply is the match as it is.
TEST(MatchReplies, CarryARecordedEventsIdAsTheLastMember) {
  // The id is written into the text before the closing brace, with a comma because a member
  // precedes it.
  EXPECT_EQ(MatchReply({R"({"score1":3})", 41}, 7).body, R"({"score1":3,"id":7})");
  // The newline after the brace stays last, so the place for the id is found from the brace and
  // not from the end of the text.
  EXPECT_EQ(MatchReply({"{\"score1\":3}\n", 41}, 12).body, "{\"score1\":3,\"id\":12}\n");
  // An empty object gets no comma, which would make the JSON invalid; the blank inside it is kept.
  EXPECT_EQ(MatchReply({"{ }", 41}, 1).body, R"({ "id":1})");
  // Without an id the text goes out unchanged.
  EXPECT_EQ(MatchReply({R"({"score1":3})", 41}).body, R"({"score1":3})");
  // The tag comes from the document's revision, 41, and not from the id, 2.
  EXPECT_THAT(MatchReply({"{}", 41}, 2).headers, ElementsAre(std::pair<std::string, std::string>("ETag", "\"41\"")));
}

// A check passes the same key test as a command but ends in a reply, so a client can try its key
// without changing the match.
TEST(ControlDecision, AKeyCheckAnswersWithTheMatchAndItsTagAndHandsNothingOn) {
  const ControlDecision check = DecideControl(Post("/control/check", ""), Policy());
  EXPECT_FALSE(check.command);
  EXPECT_FALSE(check.keyRefused);
  EXPECT_EQ(check.reply.status, 200);
  EXPECT_EQ(check.reply.body, R"({"score1":3})");
  EXPECT_THAT(check.reply.headers, ElementsAre(std::pair<std::string, std::string>("ETag", "\"41\"")));
  // The flag is set for a key that is missing, not just for a wrong one. The table above compares
  // status and sentence but not this flag.
  EXPECT_TRUE(DecideControl({RequestMethod::kPost, "/control/check", {}, "", "", kNow}, Policy()).keyRefused);
}

TEST(ControlDecision, TheSquadsAnswerWithTheKeyAndHandNothingOn) {
  // The decision is the same for HEAD, body included; leaving the body out is not done at this
  // level.
  for (const RequestMethod method : {RequestMethod::kGet, RequestMethod::kHead}) {
    const ControlDecision squads = DecideControl(SquadsRequest(method, {{"Authorization", kBearer}}), Policy());
    EXPECT_FALSE(squads.command);
    EXPECT_FALSE(squads.keyRefused);
    EXPECT_EQ(squads.reply.status, 200);
    EXPECT_EQ(squads.reply.body, kSquads);
    // No ETag here, unlike the match: the squads callback returns plain text with no revision to
    // make one from.
    EXPECT_TRUE(squads.reply.headers.empty());
  }
  const ControlDecision refused = DecideControl(SquadsRequest(RequestMethod::kGet, {{"Authorization", "Bearer nope"}}), Policy());
  EXPECT_TRUE(refused.keyRefused);
  // HTTP requires a 401 to name the scheme the client should use, which this header does.
  EXPECT_THAT(refused.reply.headers, ElementsAre(std::pair<std::string, std::string>("WWW-Authenticate", "Bearer")));
  // A wrong method hears which ones the path takes, as a command's does.
  EXPECT_THAT(DecideControl(Post("/control/squads", ""), Policy()).reply.headers,
              ElementsAre(std::pair<std::string, std::string>("Allow", "GET, HEAD")));
}

TEST(RefusedKeys, AreReportedAtMostOnceAMinuteWithTheAddressAndTheCount) {
  std::vector<std::string> lines;
  // The log writes through a callback into lines, which is declared first so that it outlives the
  // log holding a reference to it.
  RefusedKeyLog log([&lines](const std::string& line) { lines.push_back(line); });
  // The test passes every time in itself, so a minute goes by without waiting. The start is simply
  // one hour after the clock's zero.
  const auto start = RefusedKeyLog::Clock::time_point{} + std::chrono::hours(1);

  // With nothing reported before, the first refusal is written at once and starts the minute.
  log.Refused("192.0.2.7", start);
  EXPECT_THAT(lines, ElementsAre("Control API: 1 request with a missing or wrong key from 192.0.2.7."));
  // Five refusals at 10 to 14 seconds are counted and not written.
  for (int i = 0; i < 5; ++i) log.Refused("192.0.2.7", start + std::chrono::seconds(10 + i));
  // A new address waits as well: the minute is shared by all addresses, not kept for each.
  log.Refused("192.0.2.9", start + std::chrono::seconds(20));
  log.Flush(start + std::chrono::seconds(59));
  EXPECT_EQ(lines.size(), 1U);

  log.Flush(start + std::chrono::seconds(60));
  EXPECT_THAT(lines, ElementsAre(lines[0], "Control API: 5 requests with a missing or wrong key from 192.0.2.7.",
                                 "Control API: 1 request with a missing or wrong key from 192.0.2.9."));
  // The counts were cleared by the last report, so a later flush with nothing new adds no line.
  log.Flush(start + std::chrono::minutes(5));
  EXPECT_EQ(lines.size(), 3U);
}

TEST(RefusedKeys, FromManyAddressesStayBounded) {
  std::vector<std::string> lines;
  RefusedKeyLog log([&lines](const std::string& line) { lines.push_back(line); });
  const auto start = RefusedKeyLog::Clock::time_point{} + std::chrono::hours(1);
  // Reported at once, this one uses up the immediate line, so all those in the loop below are held
  // back.
  log.Refused("first", start);
  // The address is treated as text, so it does not matter whether the last part stays below 256.
  // What counts is that the strings differ.
  for (std::size_t i = 0; i < RefusedKeyLog::kMaxPeers + 10; ++i) log.Refused("10.0.0." + std::to_string(i), start);
  // Drops the line about "first", leaving the flush's lines to be counted alone.
  lines.clear();
  log.Flush(start + RefusedKeyLog::kInterval);
  // kMaxPeers + 10 addresses were held: kMaxPeers get a line each, and the 10 beyond the bound
  // share one more. Memory and output thus stay limited however many addresses turn up.
  EXPECT_EQ(lines.size(), RefusedKeyLog::kMaxPeers + 1);
  EXPECT_EQ(lines.back(), "Control API: 10 requests with a missing or wrong key from other addresses.");
}

// A request target as sent and the path the routes must see for it.
struct TargetCase {
  const char* target;
  const char* path;
};

void PrintTo(const TargetCase& c, std::ostream* out) { *out << c.target; }

class RoutingPaths : public ::testing::TestWithParam<TargetCase> {};

TEST_P(RoutingPaths, TakeEachRunOfSlashesAsOneAndDropTheQuery) {
  EXPECT_EQ(NormalisedPath(GetParam().target), GetParam().path);
}

// The query or fragment is cut off, so the double slash in "/events?a=//b" has no effect. A run of
// slashes shrinks to one but is not removed at the end: "/control///score1/" keeps its last slash
// and so stays different from "/control/score1".
INSTANTIATE_TEST_SUITE_P(Table, RoutingPaths,
                         ::testing::Values(TargetCase{"/state", "/state"}, TargetCase{"//control/score1", "/control/score1"},
                                           TargetCase{"/control///score1/", "/control/score1/"},
                                           TargetCase{"/events?heartbeat=1", "/events"},
                                           TargetCase{"/events?a=//b", "/events"}, TargetCase{"/x#y//z", "/x"},
                                           TargetCase{"/", "/"}));

TEST(RequestQuery, NamesAParameterOnlyWhole) {
  // The query lies between "?" and "#", with neither included.
  EXPECT_EQ(QueryOf("/events?heartbeat=1#x"), "heartbeat=1");
  EXPECT_EQ(QueryOf("/events"), "");
  EXPECT_TRUE(QueryHas("heartbeat=1", "heartbeat", "1"));
  EXPECT_TRUE(QueryHas("a=2&heartbeat=1&b", "heartbeat", "1"));
  // Near misses that a plain substring search would let through: "heartbeat=10" and "xheartbeat=1"
  // both contain "heartbeat=1". A name without a value does not count as 1 either.
  for (const char* other : {"", "heartbeat=0", "heartbeat=10", "heartbeat", "xheartbeat=1", "heartbeat=1x"}) {
    EXPECT_FALSE(QueryHas(other, "heartbeat", "1")) << other;
  }
}

}  // namespace
}  // namespace velmarch
