// The journal's text: what it looks like to a person, that every match reads back as written under
// the format it was kept for, and that the reader refuses anything that is not exactly a journal.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "journal_format.h"
#include "refusal_text.h"
#include "local_instant.h"
#include "same_match.h"

namespace velmarch::test {
namespace {

// The format of a well-formed text.
MatchFormat Format(std::string_view text) { return *MatchFormat::Parse(text); }

// A shoot-out under way, its kicks given as "TEAM RESULT" texts.
Shootout Kicks(const std::vector<std::string>& kicks) {
  // Setting the first member alone marks the shoot-out as begun. An empty list therefore still
  // gives a begun shoot-out without kicks, which the journal writes as [] and not as null.
  Shootout shootout{true};
  for (const std::string& kick : kicks) {
    // The first character is the team's digit, so "2 missed" gives '2' - '0' = 2. Any ending other
    // than "scored" counts as a miss and nothing is checked, so a misspelt result in a test row
    // would silently become a missed kick.
    shootout.kicks.push_back({kick[0] - '0', kick.ends_with("scored") ? KickResult::kScored : KickResult::kMissed});
  }
  return shootout;
}

// A match in the shoot-out of a 2x40+2x10+pen match, both scores level.
MatchState InTheShootout(Shootout shootout) {
  // Two halves and two periods of extra time make four periods with a clock, so period 5 is the
  // shoot-out. The last value is the start's UTC offset in ticks, two hours here.
  MatchState match{5, OnMatchDay(21, 50, 0), 1, 1, 0, 2 * 3600 * kTicksPerSecond};
  // The member is set after the braces because the shoot-out comes behind fields that keep their
  // defaults here, such as the period of the additional minutes.
  match.shootout = std::move(shootout);
  return match;
}

// The whole text is compared byte for byte, spacing and field order included. Any change to the
// layout has to be made here too, and it also affects the helpers further down that cut and
// replace pieces of this text by exact spelling.
TEST(JournalText, IsIndentedJsonWithTheReadableStartBesideTheTicks) {
  // The final 2 is the period the additional minutes belong to; it equals the running period, as
  // the reader demands of any value but 0. The offset is held in ticks and written in seconds, so
  // 2 * 3600 * kTicksPerSecond appears as 7200.
  const MatchState match{2, OnMatchDay(20, 47, 10), 2, 1, 4, 2 * 3600 * kTicksPerSecond, 2};
  // The start's ticks are computed from the match while the local time beside them is spelt out,
  // so the two lines check each other: 20:47:10 on the match day must give exactly
  // "2026-05-16T20:47:10.000".
  EXPECT_EQ(JournalText(match, MatchFormat::Standard()),
            "{\n"
            "  \"version\": 7,\n"
            "  \"format\": \"2x45\",\n"
            "  \"period\": 2,\n"
            "  \"start\": " + std::to_string(match.start) + ",\n"
            "  \"startLocal\": \"2026-05-16T20:47:10.000\",\n"
            "  \"startUtcOffsetSeconds\": 7200,\n"
            "  \"score1\": 2,\n"
            "  \"score2\": 1,\n"
            "  \"additionalMinutes\": 4,\n"
            "  \"additionalPeriod\": 2,\n"
            "  \"shootout\": null,\n"
            "  \"shootoutFirst\": 0,\n"
            "  \"teams\": null,\n"
            "  \"lastEventId\": 0,\n"
            "  \"events\": [],\n"
            "  \"kickOffs\": [],\n"
            "  \"statistics\": {\n"
            "    \"home\": {\"shots\": 0, \"shotsOnTarget\": 0, \"corners\": 0, \"fouls\": 0, \"offsides\": 0, \"saves\": 0},\n"
            "    \"away\": {\"shots\": 0, \"shotsOnTarget\": 0, \"corners\": 0, \"fouls\": 0, \"offsides\": 0, \"saves\": 0}\n"
            "  },\n"
            "  \"lineups\": {\n"
            "    \"home\": {\"lineup\": [], \"bench\": [], \"captain\": 0, \"goalkeeper\": 0},\n"
            "    \"away\": {\"lineup\": [], \"bench\": [], \"captain\": 0, \"goalkeeper\": 0}\n"
            "  },\n"
            "  \"match\": {\"competition\": \"\", \"venue\": \"\", \"referee\": \"\", \"fourthOfficial\": \"\", "
            "\"assistants\": []}\n"
            "}\n");
}

// The kicks go 2, 1, 2, so a writer that sorted them by team or assumed that team 1 begins would
// fail here.
TEST(JournalText, KeepsTheFormatsNameAndTheKicksInTheOrderTheyWereRecorded) {
  const std::string text =
      JournalText(InTheShootout(Kicks({"2 scored", "1 missed", "2 missed"})), Format("2x40+2x10+pen"));
  // The line break and the two spaces before the name and the comma after the value are part of
  // the search, so the field must stand alone on its own line at the top level of the object.
  EXPECT_NE(text.find("\n  \"format\": \"2x40+2x10+pen\",\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n  \"shootout\": [\"2 scored\", \"1 missed\", \"2 missed\"],\n"), std::string::npos) << text;
  // A shoot-out that has begun without a kick must not look like one that has not begun: the first
  // is [], the second null. The reader depends on it, as it refuses null in the shoot-out's
  // period.
  const std::string begun = JournalText(InTheShootout(Kicks({})), Format("2x40+2x10+pen"));
  EXPECT_NE(begun.find("\n  \"shootout\": [],\n"), std::string::npos) << begun;
}

// Match states and kick-offs hold their offset in ticks, while the journal's text gives the same
// offset as 7200 seconds.
constexpr LocalTicks kUtcPlus2 = 2 * 3600 * kTicksPerSecond;

// Both teams: the home team with its squad and line-up, the away team with a name every output
// must escape, and the officials.
MatchTeams TwoTeams() {
  MatchTeams teams;
  // After the squad come the line-up, the bench, the captain and the goalkeeper, all as shirt
  // numbers. They have to stay consistent, because the reader refuses a number that is not in the
  // squad, one that is named twice and a captain outside the line-up. The squad runs 9, 1, 7, 14
  // so that a writer that sorted it would be noticed.
  teams.Team(1) = {"Northfield Rovers", "NFR", "#1f4ea8", "#ffffff",
                   {{9, "A. Striker"}, {1, "G. Keeper"}, {7, "D. Wing"}, {14, "C. Sub"}}, {9, 1, 7}, {14}, 9, 1};
  // The quote in the name must be escaped in JSON. The unset short name, text colour and squad are
  // left out of the text altogether, and the colour keeps its capitals, so nothing may normalise
  // it on the way.
  teams.Team(2) = {"<b>&\"", "", "#FFFFFF", "", {}};
  // The assistants come before the fourth official in this list but after him in the journal's
  // text, so take care when adding a value by position. The backslash in the referee's name must
  // be doubled in JSON.
  teams.officials = {"County Cup", "", "R. \\Whistle", {"A. Flag", "B. Flag"}, ""};
  return teams;
}

// One event of every kind with every mark and every way of naming a player, ids 3 and 8 deleted,
// and the kick-offs of both halves.
MatchEvents EveryKindOfEvent() {
  // The list has gaps where ids 3 and 8 were, as the reader asks for rising ids and not for
  // consecutive ones. The three flags at the end of a row are own goal, penalty and second yellow,
  // in that order: false, true, false makes event 1 a penalty.
  MatchEvents events;
  events.events = {
      {1, EventType::kGoal, 1, "23'", {9, "A. Striker"}, {}, false, true, false},
      {2, EventType::kYellow, 2, "30'", {0, "B. \\Back"}},
      {4, EventType::kGoal, 2, "45+2'", {}, {}, true},
      {5, EventType::kRed, 2, "80'", {6, ""}, {}, false, false, true},
      {6, EventType::kSubstitution, 1, "90+4'", {7, ""}, {14, "C. Sub"}},
      // A goal the console added to number a score without knowing its minute.
      {7, EventType::kGoal, 1, ""}};
  // The last id lies above the highest one listed, 7, because the deleted event 8 had used it. It
  // is kept as a field of its own, since taking the highest listed id instead would give 7 and
  // lose that. The reader refuses the reverse, an event with an id above it.
  events.lastId = 8;
  // The first half ended 1-1 with two minutes announced; the second runs.
  events.kickOffs = {{1, OnMatchDay(19, 45, 0), kUtcPlus2, OnMatchDay(20, 32, 30), kUtcPlus2, 1, 1, 2},
                     {2, OnMatchDay(20, 47, 10), kUtcPlus2}};
  return events;
}

// A match with teams and events beside the clock's fields.
MatchState WithTeamsAndEvents(MatchState match, const MatchTeams& teams, const MatchEvents& events) {
  // Teams that hold nothing stay a null pointer, because that is how the reader hands them back.
  // An empty object here would not compare equal to what was read.
  if (!teams.Empty()) match.teams = std::make_shared<const MatchTeams>(teams);
  // The comparison is with a whole default record and not with an empty list: a record with no
  // events but a last id of 3 still says something and must be kept.
  if (events != MatchEvents{}) match.events = std::make_shared<const MatchEvents>(events);
  return match;
}

// Every counter of both teams, none of them 0 but the away team's offsides.
MatchStatistics EveryCounter() {
  // The six numbers of a team are shots, shots on target, corners, fouls, offsides and saves. The
  // home team's are all different, so two counters swapped by the writer or the reader would show.
  MatchStatistics statistics;
  statistics.teams = {{{12, 5, 7, 9, 2, 3}, {4, 2, 1, 14, 0, 4}}};
  return statistics;
}

// A match with teams, events and statistics beside the clock's fields.
MatchState WithRecords(MatchState match, const MatchTeams& teams, const MatchEvents& events,
                       const MatchStatistics& statistics) {
  // Teams and events are attached through pointers that may be null, whereas the statistics are a
  // plain member that is always present. The journal accordingly writes a full table of zeros for
  // a match without any.
  match = WithTeamsAndEvents(std::move(match), teams, events);
  match.statistics = statistics;
  return match;
}

// The second half of a match with both teams, every kind of event and every counter, 2-1.
const MatchState kFullMatch = WithRecords({2, OnMatchDay(20, 47, 10), 2, 1, 4, kUtcPlus2}, TwoTeams(),
                                          EveryKindOfEvent(), EveryCounter());

// A journal as version 6 wrote it: without the statistics, the line-ups and the officials, the
// last three fields.
std::string AsVersion6(std::string text) {
  // The text searched for is 12 characters long: nine for the quoted name, then a colon, a space
  // and the digit. If the current version moves on from 7, the search finds nothing and replace
  // throws, so a stale helper fails loudly.
  text.replace(text.find("\"version\": 7"), 12, "\"version\": 6");
  // The search starts at the comma that ends the field before, so that comma goes too and the
  // shortened object has no trailing comma.
  const std::size_t statistics = text.find(",\n  \"statistics\"");
  // The last line break followed directly by a brace is the end of the outermost object, as nested
  // closing braces are indented. Everything from the statistics up to there is cut, which leaves
  // the final brace and line end in place.
  return text.erase(statistics, text.rfind("\n}") - statistics);
}

// This covers the tail of the text, from the shoot-out to the end; the fields before it are
// compared in full by the first test.
TEST(JournalText, KeepsTheTeamsTheEventsAndTheKickOffsOneALine) {
  const std::string text = JournalText(kFullMatch, MatchFormat::Standard());
  // The text shows which values are left out and which are written empty. Unset team texts, a
  // player nobody named and marks that are false are omitted, while unset officials stand as "".
  // The period that has ended carries its end, its score and its minutes; the running one has a
  // null end and zeros in the members that go with it.
  const std::string expected =
      "  \"shootout\": null,\n"
      "  \"shootoutFirst\": 0,\n"
      "  \"teams\": {\n"
      "    \"home\": {\n"
      "      \"name\": \"Northfield Rovers\",\n"
      "      \"short\": \"NFR\",\n"
      "      \"colour\": \"#1f4ea8\",\n"
      "      \"textColour\": \"#ffffff\",\n"
      "      \"squad\": [\n"
      "        {\"number\": 9, \"name\": \"A. Striker\"},\n"
      "        {\"number\": 1, \"name\": \"G. Keeper\"},\n"
      "        {\"number\": 7, \"name\": \"D. Wing\"},\n"
      "        {\"number\": 14, \"name\": \"C. Sub\"}\n"
      "      ]\n"
      "    },\n"
      "    \"away\": {\n"
      "      \"name\": \"<b>&\\\"\",\n"
      "      \"colour\": \"#FFFFFF\"\n"
      "    }\n"
      "  },\n"
      "  \"lastEventId\": 8,\n"
      "  \"events\": [\n"
      "    {\"id\": 1, \"type\": \"goal\", \"team\": 1, \"minute\": \"23'\", \"player\": {\"number\": 9, \"name\": "
      "\"A. Striker\"}, \"penalty\": true},\n"
      "    {\"id\": 2, \"type\": \"yellow\", \"team\": 2, \"minute\": \"30'\", \"player\": {\"name\": \"B. "
      "\\\\Back\"}},\n"
      "    {\"id\": 4, \"type\": \"goal\", \"team\": 2, \"minute\": \"45+2'\", \"ownGoal\": true},\n"
      "    {\"id\": 5, \"type\": \"red\", \"team\": 2, \"minute\": \"80'\", \"player\": {\"number\": 6}, "
      "\"secondYellow\": true},\n"
      "    {\"id\": 6, \"type\": \"substitution\", \"team\": 1, \"minute\": \"90+4'\", \"player\": {\"number\": 7}, "
      "\"playerOn\": {\"number\": 14, \"name\": \"C. Sub\"}},\n"
      "    {\"id\": 7, \"type\": \"goal\", \"team\": 1, \"minute\": \"\"}\n"
      "  ],\n"
      "  \"kickOffs\": [\n"
      "    {\"period\": 1, \"start\": " +
      std::to_string(OnMatchDay(19, 45, 0)) +
      ", \"startUtcOffsetSeconds\": 7200, \"end\": " +
      std::to_string(OnMatchDay(20, 32, 30)) +
      ", \"endUtcOffsetSeconds\": 7200, \"score1\": 1, \"score2\": 1, \"additionalMinutes\": 2},\n"
      "    {\"period\": 2, \"start\": " +
      std::to_string(OnMatchDay(20, 47, 10)) +
      ", \"startUtcOffsetSeconds\": 7200, \"end\": null, \"endUtcOffsetSeconds\": 0, \"score1\": 0, "
      "\"score2\": 0, \"additionalMinutes\": 0}\n"
      "  ],\n"
      "  \"statistics\": {\n"
      "    \"home\": {\"shots\": 12, \"shotsOnTarget\": 5, \"corners\": 7, \"fouls\": 9, \"offsides\": 2, \"saves\": 3},\n"
      "    \"away\": {\"shots\": 4, \"shotsOnTarget\": 2, \"corners\": 1, \"fouls\": 14, \"offsides\": 0, \"saves\": 4}\n"
      "  },\n"
      "  \"lineups\": {\n"
      "    \"home\": {\"lineup\": [9, 1, 7], \"bench\": [14], \"captain\": 9, \"goalkeeper\": 1},\n"
      "    \"away\": {\"lineup\": [], \"bench\": [], \"captain\": 0, \"goalkeeper\": 0}\n"
      "  },\n"
      "  \"match\": {\"competition\": \"County Cup\", \"venue\": \"\", \"referee\": \"R. \\\\Whistle\", "
      "\"fourthOfficial\": \"\", \"assistants\": [\"A. Flag\", \"B. Flag\"]}\n"
      "}\n";
  // Only the end is compared, so the expected text must run through to the last brace and line
  // break.
  EXPECT_TRUE(text.ends_with(expected)) << text;
}

// A match and the format it is kept for.
struct Kept {
  // A label for the test's output, which plays no part in the check.
  const char* what;
  // This must be the canonical spelling, because it is compared with the name the reader returns,
  // and it must parse, because the result is dereferenced without a check.
  const char* format;
  // The match has to be one the reader accepts for this format. A shoot-out in 2x45, or additional
  // minutes of a period that is not running, would be refused and not read back.
  MatchState match;
};

// Names each row by what it shows in test output.
void PrintTo(const Kept& c, std::ostream* out) { *out << c.what; }

// The fixture has no state of its own; it exists to give the test below its rows.
class RoundTrip : public ::testing::TestWithParam<Kept> {};

// Each row is written and read once. The journal must bring back not only the values but also the
// distinction between nothing recorded, which is null, and something recorded that happens to be
// empty.
TEST_P(RoundTrip, ReadsBackTheMatchAsWritten) {
  const MatchState& match = GetParam().match;
  const Result<JournalReading> reading = ReadJournalText(JournalText(match, Format(GetParam().format)));
  // A refusal ends the test here, before the result is dereferenced, and its sentence tells which
  // field the reader disliked.
  ASSERT_TRUE(reading) << SentenceOf(reading);
  // The reader builds teams and events of its own, so the matches are compared by content;
  // comparing the pointers would fail although the match is the same. On failure the match that
  // was read is printed as a journal.
  EXPECT_TRUE(SameMatch(reading->match, match)) << JournalText(reading->match);
  // Nothing set up and nothing recorded read as null, as the console publishes them.
  EXPECT_EQ(reading->match.teams == nullptr, TeamsOf(match).Empty());
  // For the row with every event deleted the list is empty but the last id is 3, so the pointer
  // must not be null.
  EXPECT_EQ(reading->match.events == nullptr, EventsOf(match) == MatchEvents{});
  EXPECT_EQ(reading->formatName, GetParam().format);
  // The current version writes the offset in every row, even when it is 0. The flag is false for a
  // version 1 journal, which has no such field.
  EXPECT_TRUE(reading->startUtcOffsetKnown);
}

// With this the rows can give offsets that are not whole hours, in ticks: 765 minutes is 12:45
// ahead of UTC, and -210 minutes is 3:30 behind it.
constexpr LocalTicks kMinute = 60 * kTicksPerSecond;

// Sudden death at its longest: every kick scored, 50 a team.
Shootout LongestShootout() {
  // The shoot-out is already marked as begun, as kicks are allowed only then.
  Shootout shootout{true};
  // The bound is for each team, so with 50 rounds of two kicks the list ends at 100. With every
  // kick scored the teams are level after each round, so the shoot-out is never decided on the
  // way.
  for (std::size_t round = 0; round < Shootout::kMostKicksPerTeam; ++round) {
    shootout.kicks.push_back({1, KickResult::kScored});
    shootout.kicks.push_back({2, KickResult::kScored});
  }
  return shootout;
}

// The shoot-out of a 2x40+2x10+pen match after extra time, with both teams, goals and a kick-off
// for each of its five periods.
MatchState ShootoutWithEvents() {
  MatchEvents events;
  // The events go in with id 0 and RecordEvent is relied on to number them, since the reader
  // refuses ids that do not rise. One goal for each team agrees with the level score of 1-1 that
  // InTheShootout sets.
  RecordEvent(events, {0, EventType::kGoal, 1, "12'", {9, "A. Striker"}});
  // The name is a backslash, a quote and a backslash. The last one matters most: written without
  // its escape, it would swallow the quote that closes the string and ruin the rest of the line.
  RecordEvent(events, {0, EventType::kGoal, 2, "100+1'", {0, "\\\"\\"}});
  // Adding the period to the start gives each kick-off a different instant, one to five ticks
  // after seven in the evening, so rows that were mixed up would not compare equal. Five is also
  // the highest period this format has.
  for (Period period = 1; period <= 5; ++period) RecordKickOff(events, period, OnMatchDay(19, 0, 0) + period, 0);
  return WithTeamsAndEvents(InTheShootout(Kicks({"1 scored", "2 missed"})), TwoTeams(), events);
}

// Names at their longest: forty characters of four bytes each.
MatchTeams LongestNames() {
  // Each piece is one character of four bytes, so with a limit of 40 the loop stops at 160 bytes
  // and exactly 40 characters. A reader that measured the name in bytes would refuse it.
  std::string name;
  while (name.size() < 4 * MatchTeams::kLongestName) name += "\xf0\x9f\x8f\x86";
  MatchTeams teams;
  // The same name serves as team name, short name and player name, so the limit is reached in each
  // of the three places. The player has the highest shirt number, 99, and the text colour is set
  // without a colour. The home team stays empty, yet it must read back beside the away team.
  teams.Team(2) = {name, name, "", "#000000", {{99, name}}};
  return teams;
}

// A shoot-out that is over, kept after its period has ended.
MatchState EndedAfterPenalties() {
  // Period 0 means that no period is running. The reader accepts a shoot-out there as well as in
  // the shoot-out's own period, but not in a period with a clock.
  MatchState match{0, OnMatchDay(21, 10, 0), 0, 0, 0};
  // After three kicks each it stands 3-0, and the two kicks team 2 would have left of its five
  // cannot make that up.
  match.shootout = Kicks({"1 scored", "2 missed", "1 scored", "2 missed", "1 scored", "2 missed"});
  return match;
}

// Many rows sit exactly on a limit: 999 goals, 99 minutes, 50 kicks a team, and the last
// millisecond of the year 9999, the latest start the reader takes. The row with kicks left after
// the decision is there because the reader must not judge whether a shoot-out should have stopped
// earlier, only whether its kicks are well formed and within the bound.
INSTANTIATE_TEST_SUITE_P(
    Matches, RoundTrip,
    ::testing::Values(
        Kept{"as a run starts", "2x45", MatchState{}},
        Kept{"first half under way", "2x45", MatchState{1, OnMatchDay(15, 2, 7, 300), 0, 0, 0}},
        Kept{"ended: the start stays", "2x45", MatchState{0, OnMatchDay(15, 2, 7, 300), 3, 2, 5}},
        Kept{"every maximum", "2x45", MatchState{2, At(2026, 12, 31, 23, 59, 59, 999), 999, 999, 99}},
        Kept{"latest start", "2x45", MatchState{1, At(9999, 12, 31, 23, 59, 59, 999), 1, 0, 0}},
        Kept{"summer time", "2x45", MatchState{1, OnMatchDay(2, 30, 0), 0, 0, 0, 120 * kMinute}},
        Kept{"Chatham", "2x45", MatchState{2, OnMatchDay(20, 0, 0), 0, 0, 0, 765 * kMinute}},
        Kept{"Newfoundland", "2x45", MatchState{1, OnMatchDay(20, 0, 0), 0, 0, 0, -210 * kMinute}},
        Kept{"last quarter", "4x10", MatchState{4, OnMatchDay(20, 0, 0), 40, 38, 2}},
        Kept{"shoot-out just begun", "2x40+2x10+pen", InTheShootout(Kicks({}))},
        Kept{"shoot-out under way", "2x40+2x10+pen", InTheShootout(Kicks({"2 scored", "1 missed"}))},
        Kept{"the coin toss before any kick", "2x40+2x10+pen", InTheShootout({.begun = true, .tossed = 2})},
        Kept{"kicks a correction left after the decision", "2x40+2x10+pen",
             InTheShootout({.begun = true,
                            .kicks = Kicks({"1 scored", "2 missed", "1 scored", "2 missed", "1 scored", "2 missed",
                                            "1 missed", "2 scored"})
                                         .kicks,
                            .tossed = 1})},
        Kept{"minutes announced in the period running", "2x45", MatchState{2, OnMatchDay(20, 0, 0), 0, 0, 3, 0, 2}},
        Kept{"longest shoot-out", "2x45+2x15+pen", InTheShootout(LongestShootout())},
        Kept{"ended after penalties", "2x30+pen", EndedAfterPenalties()},
        Kept{"one period", "1x60", MatchState{1, OnMatchDay(20, 0, 0), 0, 0, 0}},
        Kept{"a full match", "2x45", kFullMatch},
        Kept{"teams only", "2x45", WithTeamsAndEvents({}, TwoTeams(), {})},
        Kept{"longest names", "2x45", WithTeamsAndEvents({}, LongestNames(), {})},
        Kept{"every event deleted", "2x45", WithTeamsAndEvents({}, {}, MatchEvents{{}, 3, {}})},
        Kept{"a kick-off only", "2x45",
             WithTeamsAndEvents({1, OnMatchDay(15, 0, 0), 0, 0, 0}, {},
                                MatchEvents{{}, 0, {{1, OnMatchDay(15, 0, 0), 0}}})},
        Kept{"shoot-out with teams and events", "2x40+2x10+pen", ShootoutWithEvents()}));

// A journal written before the start's offset was kept still restores: its start is a wall-clock
// time, and the reader says the offset is not known.
TEST(ReadJournalText, TakesAVersion1JournalWithoutTheOffset) {
  // Before version 5 the minutes showed in whatever period ran: they read as the running period's.
  const MatchState match{1, OnMatchDay(15, 2, 7, 300), 1, 0, 3, 0, 1};
  // A version 1 object has neither an offset nor a format. The fields are also out of order, with
  // a tab, spaces and a line break between them, so an old journal need not have the layout of the
  // present writer.
  const std::string text = " {\"score2\":0,\t\"additionalMinutes\" : 3,\r\n\"startLocal\":\"2026-05-16T15:02:07.300\","
                           "\"period\":1,\"score1\":1,\"version\":1,\"start\":" +
                           std::to_string(match.start) + "}";
  const Result<JournalReading> reading = ReadJournalText(text);
  ASSERT_TRUE(reading) << SentenceOf(reading);
  // Plain equality will do here, because neither match has teams or events and so their pointers
  // are null on both sides.
  EXPECT_EQ(reading->match, match);
  // The match holds an offset of 0 either way, so this flag is the only sign that the offset is
  // unknown and not simply UTC.
  EXPECT_FALSE(reading->startUtcOffsetKnown);
  EXPECT_EQ(reading->formatName, "2x45");
}

// Before the format was kept every match was a standard one: a version 2 journal reads as 2x45,
// without a shoot-out, and its period must be one of two halves.
TEST(ReadJournalText, TakesAVersion2JournalAsAStandardMatch) {
  // The last value expects the four announced minutes to belong to period 2, although the text has
  // no field for it: the reader fills in the running period for an old journal.
  const MatchState match{2, OnMatchDay(20, 47, 10), 2, 1, 4, 2 * 3600 * kTicksPerSecond, 2};
  // Version 2 brought the offset, given in seconds, but not yet a format. The 7200 here must come
  // back as two hours in ticks.
  const std::string text = "{\"version\": 2, \"period\": 2, \"start\": " + std::to_string(match.start) +
                           ", \"startLocal\": \"2026-05-16T20:47:10.000\", \"startUtcOffsetSeconds\": 7200, "
                           "\"score1\": 2, \"score2\": 1, \"additionalMinutes\": 4}";
  const Result<JournalReading> reading = ReadJournalText(text);
  ASSERT_TRUE(reading) << SentenceOf(reading);
  EXPECT_EQ(reading->match, match);
  EXPECT_TRUE(reading->startUtcOffsetKnown);
  EXPECT_EQ(reading->formatName, "2x45");

  std::string thirdPeriod = text;
  // Eleven characters are replaced, the quoted name with its colon, space and digit.
  thirdPeriod.replace(thirdPeriod.find("\"period\": 2"), 11, "\"period\": 3");
  // The range is that of the format the reader assumed: the refusal names 2x45 although this text
  // mentions no format.
  EXPECT_EQ(SentenceOf(ReadJournalText(thirdPeriod)), "field \"period\" is 3, outside 0 to 2 for a 2x45 match");
}

// A version 3 journal, written before teams and events were kept, restores without either.
TEST(ReadJournalText, TakesAVersion3JournalWithoutTeamsOrEvents) {
  const LocalTicks start = OnMatchDay(21, 10, 0);
  // The shoot-out has kicks while the period is 0, which is valid for a match that has ended. A
  // format with penalties is needed, since a 2x45 match may only have null there.
  const std::string text = "{\"version\": 3, \"format\": \"2x30+pen\", \"period\": 0, \"start\": " +
                           std::to_string(start) +
                           ", \"startLocal\": \"2026-05-16T21:10:00.000\", \"startUtcOffsetSeconds\": 7200, "
                           "\"score1\": 2, \"score2\": 1, \"additionalMinutes\": 0, \"shootout\": [\"1 scored\"]}";
  const Result<JournalReading> reading = ReadJournalText(text);
  ASSERT_TRUE(reading) << SentenceOf(reading);
  // The period of the additional minutes stays at its default of 0 here, as no period is running
  // that they could belong to.
  MatchState expected{0, start, 2, 1, 0, kUtcPlus2};
  expected.shootout = Kicks({"1 scored"});
  EXPECT_EQ(reading->match, expected);  // teams and events null
  EXPECT_EQ(reading->formatName, "2x30+pen");
}

// Should a score and its goals disagree (a hand-edited score), the journal is still the match: the
// console makes the goals number the scores when it restores it.
TEST(ReadJournalText, TakesGoalsThatDoNotNumberTheScoresAsWritten) {
  // The events of this match are two goals of team 1 and one of team 2. With the score set to 5-0
  // below, neither side agrees with its goals any more.
  MatchState match = kFullMatch;
  match.score1 = 5;
  match.score2 = 0;
  const Result<JournalReading> reading = ReadJournalText(JournalText(match, MatchFormat::Standard()));
  ASSERT_TRUE(reading) << SentenceOf(reading);
  // Both the changed score and the untouched goals must come back; the reader may neither refuse
  // the pair nor adjust one to the other.
  EXPECT_TRUE(SameMatch(reading->match, match));
}

// A journal of an earlier release could hold names refused today: its match goes on, the
// bidirectional controls dropped so that no name shows reversed on air, a blank name kept.
TEST(ReadJournalText, TakesNamesAnEarlierReleaseKeptWithoutTheirBidirectionalControls) {
  MatchTeams teams = TwoTeams();
  // The controls stand at the start, in the middle and at the end of the name, so removing them
  // only from the ends would not be enough. The space next to the middle one has to survive.
  teams.Team(1).name = "\u202eNorthfield\u2066 Rovers\u2069";
  // The name is two no-break spaces, which is not empty but blank. The blank referee in the
  // refused texts shows that other fields do not get the same tolerance.
  teams.Team(1).squad.front().name = "\u00a0\u00a0";
  // The copy is taken after both changes, so it already expects the blank player name to be kept,
  // and just the team's name is put right below.
  MatchTeams expected = teams;
  expected.Team(1).name = "Northfield Rovers";
  const Result<JournalReading> reading =
      ReadJournalText(JournalText(WithTeamsAndEvents({0, 0, 0, 0, 0, kUtcPlus2}, teams, {}), MatchFormat::Standard()));
  ASSERT_TRUE(reading) << SentenceOf(reading);
  // The pointer is checked before it is dereferenced, so a reader that dropped the teams
  // altogether gives a failed test and not a crash.
  ASSERT_TRUE(reading->match.teams);
  EXPECT_EQ(*reading->match.teams, expected);
}

// A journal kept before the log had ends restores its kick-offs without them.
TEST(ReadJournalText, TakesAVersion5PeriodLogWithoutEnds) {
  // The fields that version 5 did not have go first; the version number and the kick-off rows are
  // then changed by hand, so this test does not depend on AsVersion5 further down.
  std::string text = AsVersion6(JournalText(kFullMatch, MatchFormat::Standard()));
  text.replace(text.find("\"version\": 6"), 12, "\"version\": 5");
  // The second text is wrapped in std::string because the elements of such a list must have one
  // type. Each text belongs to one kick-off: the first to the half that ended, the second to the
  // half still running.
  for (const std::string& members :
       {", \"end\": " + std::to_string(OnMatchDay(20, 32, 30)) +
            ", \"endUtcOffsetSeconds\": 7200, \"score1\": 1, \"score2\": 1, \"additionalMinutes\": 2",
        std::string(", \"end\": null, \"endUtcOffsetSeconds\": 0, \"score1\": 0, \"score2\": 0, "
                    "\"additionalMinutes\": 0")}) {
    // If a spelling no longer matches the writer's, find returns npos and erase throws, so the
    // test cannot go on with rows it failed to shorten.
    text.erase(text.find(members), members.size());
  }
  const Result<JournalReading> reading = ReadJournalText(text);
  ASSERT_TRUE(reading) << SentenceOf(reading);
  // The expected rows give just period, start and offset. Their other members keep their defaults,
  // so a reader that made up an end or a score for an old row would fail.
  EXPECT_EQ(EventsOf(reading->match).kickOffs,
            (std::vector<PeriodKickOff>{{1, OnMatchDay(19, 45, 0), kUtcPlus2}, {2, OnMatchDay(20, 47, 10), kUtcPlus2}}));
}

TEST(ReadJournalText, AcceptsAnyFieldOrderAndJsonWhitespace) {
  // The last value is the running period, because version 4 has no field for it and the reader
  // supplies it.
  const MatchState match{1, OnMatchDay(15, 2, 7, 300), 1, 0, 3, 0, 1};
  // The readable start comes long before the ticks it must agree with, so the two can be compared
  // only once the whole object has been read. Version 4 needs the fields for teams, events and
  // kick-offs, but it must not have those for the additional minutes' period or the coin toss.
  const std::string text = " {\"score2\":0,\t\"additionalMinutes\" : 3,\r\n\"startLocal\":\"2026-05-16T15:02:07.300\","
                           "\"period\":1,\"startUtcOffsetSeconds\":0,\"shootout\" :null,\"score1\":1,\"version\":4,"
                           "\"format\":\"2x45\",\"kickOffs\":[ ],\"events\":[],\"lastEventId\":0,\"teams\":null,"
                           "\"start\":" +
                           std::to_string(match.start) + "}";
  const Result<JournalReading> reading = ReadJournalText(text);
  ASSERT_TRUE(reading) << SentenceOf(reading);
  EXPECT_EQ(reading->match, match);
}

TEST(ReadJournalText, RefusesEveryCutShortJournal) {
  // Between them the two journals have kicks, escaped names, nested teams, events and both
  // finished and running kick-offs, so the cuts fall inside many kinds of value.
  for (const std::string& text : {JournalText(ShootoutWithEvents(), Format("2x40+2x10+pen")),
                                  JournalText(kFullMatch, MatchFormat::Standard())}) {
    // Only the final line end may go: everything shorter has lost part of the object.
    for (std::size_t length = 0; length + 1 < text.size(); ++length) {
      // The longest cut leaves out the closing brace and the line end, the last two characters.
      // With just the line end gone the object is still complete, which is why the loop stops one
      // short of that; it starts at length 0, the empty file.
      EXPECT_FALSE(ReadJournalText(text.substr(0, length))) << "cut at " << length;
    }
  }
}

struct BadText {
  const char* what;
  // This is a std::string and not a plain pointer because some texts are assembled by helpers and
  // two contain a NUL, where a C string would end. One of them is built with an explicit length of
  // 11, which counts both quotes and the NUL.
  std::string text;
  // The complete sentence is expected, with the field, the position counted from 1 and the range
  // wherever the reader gives them.
  const char* error;
};

// The label is printed in place of the struct, whose text may be a whole journal of many lines.
void PrintTo(const BadText& c, std::ostream* out) { *out << c.what; }

// The standard match, and one in the shoot-out, as valid journals.
const std::string kStandard = JournalText(MatchState{1, OnMatchDay(15, 2, 7, 300), 1, 0, 3}, MatchFormat::Standard());
// The starting point for the refusals that need a shoot-out. It is in period 5 of a format with
// penalties, so one changed field is enough to break a rule.
const std::string kShootout =
    JournalText(InTheShootout(Kicks({"1 scored", "2 missed"})), Format("2x40+2x10+pen"));

// A valid journal with one field's value, up to the end of its line, written as given.
std::string With(const std::string& field, const std::string& value, std::string text = kStandard) {
  // The first match counts. Names such as score1 also appear in the kick-off rows, but the
  // top-level field comes earlier in the text. The field must be present, and its value must fit
  // on one line.
  const std::size_t name = text.find("\"" + field + "\": ");
  // The four extra characters are two quotes, a colon and a space, so the value of "score1" begins
  // 6 + 4 = 10 characters after its opening quote.
  const std::size_t begin = name + field.size() + 4;
  std::size_t end = text.find('\n', begin);
  // The comma after the value is left in place, so callers give the bare value and the following
  // field remains valid.
  if (text[end - 1] == ',') --end;
  // The value goes in unchecked and unescaped. Rows make use of that to slip in more than a value,
  // for example "1, \"period\": 1" to have the same field twice.
  text.replace(begin, end - begin, value);
  return text;
}

// The journal of kFullMatch with the first from replaced by to.
std::string FullWith(const std::string& from, const std::string& to) {
  std::string text = JournalText(kFullMatch, MatchFormat::Standard());
  // Callers must spell enough of the text to hit the right place. "\"number\": 1," with its comma
  // finds the goalkeeper and not number 14. A piece that is not found makes replace throw, so a
  // row cannot quietly test an unchanged and valid journal.
  text.replace(text.find(from), from.size(), to);
  return text;
}

// The standard journal with count events of type, ids from 1, and the last id given.
std::string WithEvents(int count, const std::string& type) {
  // All events are for team 1, because the limit on goals is per team: 1000 of them have to exceed
  // it without help from the other team.
  std::string events;
  for (int id = 1; id <= count; ++id) {
    events += (id > 1 ? ", " : "") + ("{\"id\": " + std::to_string(id) + ", \"type\": \"" + type +
                                      "\", \"team\": 1, \"minute\": \"1'\"}");
  }
  // The last id is raised together with the events. Left at 0, it would be exceeded by the very
  // first event, and the journal would be wrong for a reason other than the number of events.
  return With("events", "[" + events + "]", With("lastEventId", std::to_string(count)));
}

// The standard match as version 3 wrote it, before teams and events.
const std::string kVersion3 =
    "{\n  \"version\": 3,\n  \"format\": \"2x45\",\n  \"period\": 0,\n  \"start\": 0,\n"
    "  \"startLocal\": \"1601-01-01T00:00:00.000\",\n  \"startUtcOffsetSeconds\": 0,\n  \"score1\": 0,\n"
    "  \"score2\": 0,\n  \"additionalMinutes\": 0,\n  \"shootout\": null\n}\n";

// The journal in the shoot-out with one field's value written as given.
std::string InShootoutWith(const std::string& field, const std::string& value) {
  return With(field, value, kShootout);
}

// The journal in the shoot-out with its kicks written as given.
std::string ShootoutOf(const std::vector<std::string>& kicks) {
  // The kicks are quoted but not checked, so that a test can write a third team, capitals or a
  // doubled space. A kick that is not a string needs InShootoutWith and a list written by hand.
  std::string list;
  for (const std::string& kick : kicks) list += (list.empty() ? "\"" : ", \"") + kick + "\"";
  return InShootoutWith("shootout", "[" + list + "]");
}

// The same journal without one field's line; the line before the last loses its comma with it.
std::string Without(const std::string& field) {
  std::string text = kStandard;
  const std::size_t line = text.find("  \"" + field + "\"");
  // The erased length includes the line break, so no empty line is left behind and the next field
  // moves up to the same index.
  text.erase(line, text.find('\n', line) + 1 - line);
  // A brace at this index means that the removed line was the last one. The line break before it
  // is then at line - 1 and the comma that has lost its purpose at line - 2.
  if (text[line] == '}') text.erase(line - 2, 1);
  return text;
}

// A journal as version 5 wrote it: the period log without the periods' ends.
std::string AsVersion5(const std::string& text) {
  // The text must be of version 7, since AsVersion6 looks for that number. The later fields are
  // removed first and the number is then lowered once more.
  std::string version5 = With("version", "5", AsVersion6(text));
  // The search begins anew after each cut because the positions have shifted. A journal without
  // kick-offs, such as the one in the shoot-out, passes through without a turn of the loop.
  for (std::size_t end = version5.find(", \"end\": "); end != std::string::npos; end = version5.find(", \"end\": ")) {
    // The cut runs up to the row's closing brace and keeps it, so the end, its offset, both scores
    // and the minutes go together. What remains is period, start and the start's offset. The
    // reader refuses a row with an end in version 5.
    version5.erase(end, version5.find('}', end) - end);
  }
  return version5;
}

// A journal of every version this program reads, each from a match it could have written then.
std::vector<std::string> EveryVersion() {
  // This builds on the version 5 text of the full match, so the teams, events and kick-offs that
  // version 4 already had stay in.
  std::string version4 = With("version", "4", AsVersion5(JournalText(kFullMatch, MatchFormat::Standard())));
  // These two fields came with version 5; left in, they would be refused as unknown in version 4.
  for (const std::string field : {"additionalPeriod", "shootoutFirst"}) {
    const std::size_t line = version4.find("  \"" + field + "\"");
    version4.erase(line, version4.find('\n', line) + 1 - line);
  }
  // The readable start is the first instant the clock counts from, 0 ticks, so the two start
  // fields agree without any calculation.
  const std::string version1 = "{\"version\": 1, \"period\": 1, \"start\": 0, \"startLocal\": "
                               "\"1601-01-01T00:00:00.000\", \"score1\": 1, \"score2\": 0, \"additionalMinutes\": 3}";
  std::string version2 = version1;
  // The first "1," in the text is the version's, so the period and the first score keep their
  // values. The same step adds the offset, which version 2 requires, and makes it negative to
  // cover a place west of UTC.
  version2.replace(version2.find("1,"), 2, "2, \"startUtcOffsetSeconds\": -3600,");
  // Versions 5 to 7 each appear twice, once in a shoot-out and once with teams, events and
  // kick-offs, because no single match here has both.
  return {version1,         version2, kVersion3, version4, AsVersion5(kShootout),
          AsVersion5(JournalText(kFullMatch, MatchFormat::Standard())), AsVersion6(kShootout),
          AsVersion6(JournalText(kFullMatch, MatchFormat::Standard())), kShootout,
          JournalText(kFullMatch, MatchFormat::Standard())};
}

// Read, written again and read again, a journal of any version holds the same match.
TEST(ReadJournalText, KeepsTheMatchOfEveryVersionWhenWrittenAgain) {
  for (const std::string& text : EveryVersion()) {
    const Result<JournalReading> first = ReadJournalText(text);
    // The whole text is printed on failure, as the texts in this loop have no labels to tell them
    // apart.
    ASSERT_TRUE(first) << SentenceOf(first) << "\n" << text;
    // Whatever version was read, the current one is written, under the format the reader reported;
    // for versions 1 and 2 that is the assumed 2x45.
    const std::string written = JournalText(first->match, Format(first->formatName));
    const Result<JournalReading> again = ReadJournalText(written);
    ASSERT_TRUE(again) << SentenceOf(again) << "\n" << written;
    // The flag for a known offset is not compared: a version 1 journal is read without an offset,
    // but the text written from it has one.
    EXPECT_TRUE(SameMatch(again->match, first->match)) << written;
    // Writing the second reading must give the same text to the byte, so a journal settles after
    // one conversion and does not drift each time it is restored and saved.
    EXPECT_EQ(JournalText(again->match, Format(again->formatName)), written);
  }
}

// Like RoundTrip, this fixture only carries the rows.
class BadTexts : public ::testing::TestWithParam<BadText> {};

TEST_P(BadTexts, AreRefusedWithAReason) {
  const Result<JournalReading> reading = ReadJournalText(GetParam().text);
  EXPECT_FALSE(reading);
  // The sentence is compared exactly, so a text that is refused for a different reason than the
  // one its row is about fails as well.
  EXPECT_EQ(SentenceOf(reading), GetParam().error);
}

// Fifty misses of one team are the longest list that team may have. The same list serves as the
// accepted limit in the last test and, with one kick more, as a refusal below.
const std::vector<std::string> kFiftyMissed(Shootout::kMostKicksPerTeam, "1 missed");

// The rows start from a valid journal where they can, so the expected sentence is about the one
// thing changed. Some also fix the order of the checks. Period 8 is refused against the general
// range 0 to 7, but period 3 against the format's 0 to 2. A journal relabelled as version 1 is
// refused for its offset, although its format, which stands earlier in the text, is just as
// unknown to that version.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadTexts,
    ::testing::Values(
        BadText{"empty", "", "the file is empty"},
        BadText{"blank", " \n\t", "the file is empty"},
        BadText{"not JSON", "period=2 score=2:1\n", "it is not a JSON object"},
        BadText{"an array", "[1, 2]", "it is not a JSON object"},
        BadText{"empty object", "{}", "field \"version\" is missing"},
        BadText{"text after the object", With("kickOffs", "[]\n}\n{"), "something follows the object"},
        BadText{"newer version", With("version", "8"), "it is version 8, this program reads versions 1 to 7"},
        BadText{"version 0", With("version", "0"), "it is version 0, this program reads versions 1 to 7"},
        BadText{"version 1 with an offset", With("version", "1"),
                "unknown field \"startUtcOffsetSeconds\" in version 1"},
        BadText{"version 2 with a format", With("version", "2", kVersion3), "unknown field \"format\" in version 2"},
        BadText{"version 3 with events", With("version", "3"), "unknown field \"lastEventId\" in version 3"},
        BadText{"version 3 with teams", With("shootout", "null,\n  \"teams\": null", kVersion3),
                "unknown field \"teams\" in version 3"},
        BadText{"version 4 without teams", With("version", "4", kVersion3), "field \"lastEventId\" is missing"},
        BadText{"missing events", Without("events"), "field \"events\" is missing"},
        BadText{"missing kick-offs", Without("kickOffs"), "field \"kickOffs\" is missing"},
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
        // JSON that does not parse is refused as malformed where it stops parsing.
        BadText{"trailing comma in the kicks", InShootoutWith("shootout", "[\"1 scored\",]"),
                "field \"shootout\" is malformed"},
        BadText{"kicks without a comma", InShootoutWith("shootout", "[\"1 scored\" \"2 missed\"]"),
                "field \"shootout\" is malformed"},
        BadText{"minutes of another period", With("additionalPeriod", "2"),
                "field \"additionalPeriod\" is neither 0 nor field \"period\""},
        BadText{"minutes of a period the format lacks", With("additionalPeriod", "99"),
                "field \"additionalPeriod\" is 99, outside 0 to 7"},
        BadText{"no period for the minutes", Without("additionalPeriod"), "field \"additionalPeriod\" is missing"},
        BadText{"a coin toss before the shoot-out", With("shootoutFirst", "1"),
                "field \"shootoutFirst\" is not 0 with a null shoot-out"},
        BadText{"a coin toss for a third team", InShootoutWith("shootoutFirst", "3"),
                "field \"shootoutFirst\" is 3, outside 0 to 2"},
        BadText{"a coin toss in version 4", With("version", "4"), "unknown field \"additionalPeriod\" in version 4"},
        BadText{"no coin toss", Without("shootoutFirst"), "field \"shootoutFirst\" is missing"},
        BadText{"more kicks than a team may take", [] {
                  // A copy is taken because the shared list must stay at fifty for the test that
                  // expects it to be accepted.
                  std::vector<std::string> kicks = kFiftyMissed;
                  // The 51st kick is of the same team. One of team 2 would be within the limit, as
                  // the teams are counted separately.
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
        BadText{"trailing comma", With("kickOffs", "[],"), "a field name is malformed"},
        BadText{"teams as a list", With("teams", "[]"), "field \"teams\" is not an object"},
        BadText{"teams without away", With("teams", "{\"home\": {}}"), "field \"teams\" has no member \"away\""},
        BadText{"a team twice", FullWith("\"away\":", "\"home\":"),
                "member \"home\" of field \"teams\" appears twice"},
        BadText{"team name of 41 characters", FullWith("Northfield Rovers", std::string(41, 'x')),
                "member \"name\" of team \"home\" of field \"teams\" must be at most 40 characters long"},
        BadText{"empty player name", FullWith("\"G. Keeper\"", "\"\""),
                "member \"name\" of player 2 of team \"home\" of field \"teams\" must not be empty"},
        BadText{"escape the journal never writes", FullWith("\"G. Keeper\"", "\"G.\\nKeeper\""),
                "member \"name\" of player 2 of team \"home\" of field \"teams\" is not a string"},
        BadText{"bad colour", FullWith("\"#1f4ea8\"", "\"#1f4ea\""),
                "member \"colour\" of team \"home\" of field \"teams\" is not a colour \"#rrggbb\""},
        BadText{"unknown team member", FullWith("\"short\"", "\"shrot\""),
                "unknown member \"shrot\" of team \"home\" of field \"teams\""},
        BadText{"a shirt number twice", FullWith("\"number\": 1,", "\"number\": 9,"),
                "player 2 of team \"home\" of field \"teams\" has number 9 again"},
        BadText{"squad player without a name", FullWith("{\"number\": 1, \"name\": \"G. Keeper\"}", "{\"number\": 1}"),
                "player 2 of team \"home\" of field \"teams\" has no member \"name\""},
        BadText{"squad of 61", [] {
                  // The players take the place of the first squad member, and the comma after the
                  // last of them leads on to the three that remain. The list therefore has 61 + 3
                  // = 64 entries.
                  std::string players;
                  for (int number = 1; number <= 61; ++number) {
                    // Numbers 1 to 61 are different and all below 99, so the size is the first
                    // thing wrong. Number 1 does come again with the goalkeeper as entry 62, but
                    // the expected refusal is about the size.
                    players += "{\"number\": " + std::to_string(number) + ", \"name\": \"P\"}, ";
                  }
                  return FullWith("{\"number\": 9, \"name\": \"A. Striker\"},", players);
                }(),
                "member \"squad\" of team \"home\" of field \"teams\" has more than 60 players"},
        BadText{"ids not rising", FullWith("{\"id\": 4,", "{\"id\": 2,"),
                "event 3 of field \"events\" has id 2, not above the id before it"},
        BadText{"id above the last one given", FullWith("\"lastEventId\": 8", "\"lastEventId\": 6"),
                "field \"events\" has id 7, above field \"lastEventId\""},
        BadText{"unknown type", FullWith("\"yellow\"", "\"orange\""),
                "member \"type\" of event 2 of field \"events\" is not \"goal\", \"yellow\", \"red\" or "
                "\"substitution\""},
        BadText{"team 3", FullWith("\"team\": 2, \"minute\": \"30'\"", "\"team\": 3, \"minute\": \"30'\""),
                "member \"team\" of event 2 of field \"events\" is 3, outside 1 to 2"},
        BadText{"minute without its apostrophe", FullWith("\"23'\"", "\"23\""),
                "member \"minute\" of event 1 of field \"events\" is not a broadcast minute such as \"45+2'\""},
        BadText{"event without a minute", FullWith(", \"minute\": \"30'\"", ""),
                "event 2 of field \"events\" has no member \"minute\""},
        BadText{"a member of an event twice", FullWith("\"team\": 2, \"minute\": \"30'\"", "\"team\": 2, \"team\": 2"),
                "member \"team\" of event 2 of field \"events\" appears twice"},
        BadText{"player naming no one", FullWith("\"player\": {\"number\": 6}", "\"player\": {}"),
                "member \"player\" of event 4 of field \"events\" names no player"},
        BadText{"player number 100", FullWith("\"player\": {\"number\": 6}", "\"player\": {\"number\": 100}"),
                "member \"number\" of member \"player\" of event 4 of field \"events\" is 100, outside 1 to 99"},
        BadText{"mark as text", FullWith("\"penalty\": true", "\"penalty\": \"yes\""),
                "member \"penalty\" of event 1 of field \"events\" is neither true nor false"},
        // Marks on the wrong kind of event are refused like any member that does not belong.
        BadText{"own goal on a yellow card",
                FullWith("\"type\": \"yellow\", \"team\": 2", "\"type\": \"yellow\", \"ownGoal\": true, \"team\": 2"),
                "event 2 of field \"events\": \"ownGoal\" is only for a goal"},
        BadText{"second yellow on a goal", FullWith("\"penalty\": true", "\"secondYellow\": true"),
                "event 1 of field \"events\": \"secondYellow\" is only for a red card"},
        BadText{"penalty on a red card, even false", FullWith("\"secondYellow\": true", "\"penalty\": false"),
                "event 4 of field \"events\": \"penalty\" is only for a goal"},
        BadText{"unknown event member", FullWith("\"ownGoal\"", "\"own\""),
                "unknown member \"own\" of event 3 of field \"events\""},
        BadText{"events as an object", With("events", "{}"), "field \"events\" is not a list"},
        BadText{"goals beyond any score", WithEvents(kHighestScore + 1, "goal"),
                "field \"events\" has more than 999 goals of team 1"},
        BadText{"cards beyond those kept", WithEvents(static_cast<int>(MatchEvents::kMostOtherEvents) + 1, "yellow"),
                "field \"events\" has more than 300 cards and substitutions"},
        BadText{"kick-off of a period the format lacks",
                FullWith("{\"period\": 2, \"start\"", "{\"period\": 3, \"start\""),
                "field \"kickOffs\" has period 3, outside 1 to 2 for a 2x45 match"},
        BadText{"a period's kick-off twice", FullWith("{\"period\": 2, \"start\"", "{\"period\": 1, \"start\""),
                "kick-off 2 of field \"kickOffs\" is a second one of period 1"},
        BadText{"kick-off of period 0", FullWith("{\"period\": 1, \"start\"", "{\"period\": 0, \"start\""),
                "member \"period\" of kick-off 1 of field \"kickOffs\" is 0, outside 1 to 7"},
        BadText{"kick-off without its start", FullWith(", \"start\": " + std::to_string(OnMatchDay(19, 45, 0)), ""),
                "kick-off 1 of field \"kickOffs\" has no member \"start\""},
        BadText{"a period's end in version 5", With("version", "5", AsVersion6(JournalText(kFullMatch, MatchFormat::Standard()))),
                "field \"kickOffs\" has a period's end in version 5"},
        BadText{"a row of version 5 in version 6",
                FullWith(", \"end\": null, \"endUtcOffsetSeconds\": 0, \"score1\": 0, \"score2\": 0, "
                         "\"additionalMinutes\": 0",
                         ""),
                "field \"kickOffs\" has a row without \"end\" and the members that came with it"},
        BadText{"a starter not in the squad", FullWith("\"lineup\": [9, 1, 7]", "\"lineup\": [9, 1, 8]"),
                "field \"lineups\" team \"home\" \"lineup\": number 8 is not in the squad"},
        BadText{"a player twice", FullWith("\"bench\": [14]", "\"bench\": [9]"),
                "field \"lineups\" team \"home\" \"bench\": number 9 is named twice"},
        BadText{"a captain on the bench", FullWith("\"captain\": 9", "\"captain\": 14"),
                "field \"lineups\" team \"home\" \"captain\": number 14 is not in the line-up"},
        BadText{"a line-up without a goalkeeper member", FullWith(", \"goalkeeper\": 1}", "}"),
                "team \"home\" of field \"lineups\" has no member \"goalkeeper\""},
        BadText{"a shirt number beyond any", FullWith("\"bench\": [14]", "\"bench\": [100]"),
                "item 1 of member \"bench\" of team \"home\" of field \"lineups\" is 100, outside 1 to 99"},
        BadText{"a blank referee", FullWith("\"referee\": \"R. \\\\Whistle\"", "\"referee\": \" \""),
                "member \"referee\" of field \"match\" must not be blank"},
        BadText{"five assistants", FullWith("\"A. Flag\", ", "\"A\", \"B\", \"C\", \"D\", "),
                "member \"assistants\" of field \"match\" has more than 4 names"},
        BadText{"an official without a member", FullWith("\"venue\": \"\", ", ""),
                "field \"match\" has no member \"venue\""},
        BadText{"the line-ups in version 6",
                [] {
                  // Relabelling alone is not enough here: the statistics, which come before the
                  // line-ups and are just as unknown to version 6, would be named in the refusal
                  // instead.
                  std::string text = FullWith("\"version\": 7", "\"version\": 6");
                  const std::size_t statistics = text.find(",\n  \"statistics\"");
                  // The cut goes from the comma before the statistics to the comma before the
                  // line-ups, which leaves one comma between the neighbours and a well-formed
                  // object.
                  return text.erase(statistics, text.find(",\n  \"lineups\"") - statistics);
                }(),
                "unknown field \"lineups\" in version 6"},
        BadText{"version 7 without the officials",
                FullWith(",\n  \"match\": {\"competition\": \"County Cup\", \"venue\": \"\", \"referee\": "
                         "\"R. \\\\Whistle\", \"fourthOfficial\": \"\", \"assistants\": [\"A. Flag\", \"B. Flag\"]}",
                         ""),
                "field \"match\" is missing"},
        BadText{"an end without its score", FullWith("\"score1\": 1, \"score2\": 1, ", "\"score2\": 1, "),
                "kick-off 1 of field \"kickOffs\" has no member \"score1\""},
        BadText{"an end that is no instant", FullWith("\"end\": null", "\"end\": \"soon\""),
                "member \"end\" of kick-off 2 of field \"kickOffs\" is not a whole number"},
        BadText{"a score at an end beyond any", FullWith("\"score1\": 1, \"score2\": 1", "\"score1\": 1000, \"score2\": 1"),
                "member \"score1\" of kick-off 1 of field \"kickOffs\" is 1000, outside 0 to 999"},
        BadText{"statistics in version 6", With("version", "6"), "unknown field \"statistics\" in version 6"},
        BadText{"version 7 without statistics", With("version", "7", AsVersion6(kStandard)),
                "field \"statistics\" is missing"},
        BadText{"a counter above its highest", FullWith("\"shots\": 12", "\"shots\": 1000"),
                "member \"shots\" of team \"home\" of field \"statistics\" is 1000, outside 0 to 999"},
        BadText{"a negative counter", FullWith("\"fouls\": 14", "\"fouls\": -1"),
                "member \"fouls\" of team \"away\" of field \"statistics\" is -1, outside 0 to 999"},
        BadText{"a counter as text", FullWith("\"corners\": 7", "\"corners\": \"7\""),
                "member \"corners\" of team \"home\" of field \"statistics\" is not a whole number"},
        BadText{"an unknown counter", FullWith("\"corners\": 7", "\"throwIns\": 7"),
                "unknown member \"throwIns\" of team \"home\" of field \"statistics\""},
        BadText{"a counter missing", FullWith(", \"saves\": 3", ""),
                "team \"home\" of field \"statistics\" has no member \"saves\""},
        BadText{"a team's counters twice", FullWith("\"away\": {\"shots\"", "\"home\": {\"shots\""),
                "member \"home\" of field \"statistics\" appears twice"},
        BadText{"statistics as a list", FullWith("\"statistics\": {", "\"statistics\": [{"),
                "field \"statistics\" is malformed"},
        BadText{"escaped name", With("period", "1, \"sc\\u006fre1\": 1"), "a field name is malformed"},
        BadText{"no closing brace", "{\"version\": 1", "the file ends too early"},
        // The parser takes a NUL for the end of the text; what follows must not pass unseen.
        BadText{"a NUL after the object", kStandard + std::string(1, '\0') + "{", "something follows the object"},
        BadText{"a NUL in a name", FullWith("\"G. Keeper\"", std::string("\"G.\0Keeper\"", 11)),
                "member \"name\" of player 2 of team \"home\" of field \"teams\" is not a string"},
        BadText{"missing comma", With("period", "1 \"x\": 1"), "the object is malformed"}));

// Fifty kicks of a team are the most a shoot-out keeps, and a journal holds them all.
TEST(ReadJournalText, TakesTheMostKicksATeamMayTake) {
  // The fifty kicks are all of team 1, with none of team 2 between them. The reader thus limits
  // how many kicks a team has but does not require the teams to take turns.
  const Result<JournalReading> reading = ReadJournalText(ShootoutOf(kFiftyMissed));
  ASSERT_TRUE(reading) << SentenceOf(reading);
  // The count makes sure that none was dropped on reading, which acceptance alone would not show.
  EXPECT_EQ(reading->match.shootout.kicks.size(), Shootout::kMostKicksPerTeam);
}

}  // namespace
}  // namespace velmarch::test
