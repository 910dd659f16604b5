/*
 * Exercises the list of match events: how ids are given, how a team's goals are brought to a given
 * score, how many events are accepted, and how two lists are compared. Each test starts from an
 * empty MatchEvents and changes it through the free functions, then reads back ids, counts or
 * changes. Ids run upwards from 1 in the order of recording, so the expected id lists also show
 * which events survived. Smaller tests cover the written minute, the kick-offs kept per period and
 * the names of event types.
 */
#include "match_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmarch {
namespace {

// The ids of the events in the order kept.
std::vector<int> Ids(const MatchEvents& events) {
  std::vector<int> ids;
  for (const MatchEvent& event : events.events) ids.push_back(event.id);
  return ids;
}

// Leaves the id and the player unset; RecordEvent gives the id and returns it.
MatchEvent Card(int team, std::string minute) { return {.type = EventType::kYellow, .team = team, .minute = minute}; }

TEST(GoalNumbering, AddsScorerlessGoalsAndRemovesTheLatest) {
  MatchEvents events;
  ASSERT_EQ(RecordEvent(events, {.type = EventType::kGoal, .team = 1, .minute = "12'", .player = {9, "A. Striker"}}), 1);
  ASSERT_EQ(RecordEvent(events, Card(2, "20'")), 2);

  // The score is a target, not an increase: one goal exists, so two are added, with ids 3 and 4
  // and the minute passed in.
  NumberGoals(events, 1, 3, "30'");
  EXPECT_EQ(GoalCount(events, 1), 3);
  EXPECT_EQ(Ids(events), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(events.events.back().minute, "30'");
  EXPECT_FALSE(events.events.back().player.Known());

  // A card after the goals stays; the latest goals go first, the named scorer of the first stays.
  ASSERT_EQ(RecordEvent(events, Card(1, "31'")), 5);
  // From three goals to one, ids 4 and 3 go. Card 5 is newer than both but is no goal, so it is
  // left alone.
  NumberGoals(events, 1, 1, "32'");
  EXPECT_EQ(Ids(events), (std::vector<int>{1, 2, 5}));
  // Team 2 has a card and no goals, so a target of 0 changes nothing.
  NumberGoals(events, 2, 0, "33'");
  EXPECT_EQ(Ids(events), (std::vector<int>{1, 2, 5}));

  // Ids are never given twice, even after deletions.
  NumberGoals(events, 2, 1, "34'");
  EXPECT_EQ(Ids(events), (std::vector<int>{1, 2, 5, 6}));
  EXPECT_TRUE(DeleteEvent(events, 1));
  // A second deletion of the same id finds nothing and reports false.
  EXPECT_FALSE(DeleteEvent(events, 1));
  EXPECT_EQ(GoalCount(events, 1), 0);
  EXPECT_EQ(EventWithId(events, 2)->type, EventType::kYellow);
  EXPECT_EQ(EventWithId(events, 7), nullptr);
}

// The goals a lower score takes off: those without a scorer first, the latest of them first, and
// only then the latest named ones.
TEST(GoalNumbering, RemovesGoalsWithoutAScorerFirst) {
  MatchEvents events;
  RecordEvent(events, {.type = EventType::kGoal, .team = 1, .minute = "10'"});
  RecordEvent(events, {.type = EventType::kGoal, .team = 1, .minute = "20'", .player = {9, "A. Striker"}});
  RecordEvent(events, {.type = EventType::kGoal, .team = 1, .minute = "30'"});
  RecordEvent(events, {.type = EventType::kGoal, .team = 2, .minute = "35'"});
  // A name without a shirt number is enough to count as a named scorer. The literal is split after
  // \xb1 because a hex escape takes every hex digit that follows, and the e of "ez" is one.
  RecordEvent(events, {.type = EventType::kGoal, .team = 1, .minute = "60'", .player = {0, "Ra\xc3\xbal Ib\xc3\xa1\xc3\xb1" "ez"}});
  // Scores 3, 2, 1 and 0 in turn remove id 3, then 1 (both without a scorer), then 5, then 2. Goal
  // 4 belongs to team 2 and stays throughout.
  const std::vector<std::vector<int>> afterEachStep{{1, 2, 4, 5}, {2, 4, 5}, {2, 4}, {4}};
  for (int score = 3; score >= 0; --score) {
    NumberGoals(events, 1, score, "70'");
    EXPECT_EQ(Ids(events), afterEachStep.at(static_cast<std::size_t>(3 - score))) << "score " << score;
  }
}

TEST(EventBound, RefusesCardsAndSubstitutionsBeyondItButNeverGoals) {
  MatchEvents events;
  for (std::size_t i = 0; i < MatchEvents::kMostOtherEvents; ++i) ASSERT_TRUE(RecordEvent(events, Card(1, "1'")));
  EXPECT_FALSE(RecordEvent(events, Card(2, "2'")));
  EXPECT_FALSE(RecordEvent(events, {.type = EventType::kSubstitution, .team = 1}));
  // The list is already full for other events here, yet the goal is accepted, so the score can
  // still be matched by goals.
  EXPECT_TRUE(RecordEvent(events, {.type = EventType::kGoal, .team = 1}));
}

TEST(EventChangeList, GivesDeletionsThenEditsAndNewEventsInOrder) {
  MatchEvents before;
  for (const char* minute : {"1'", "2'", "3'"}) RecordEvent(before, Card(1, minute));
  // The copy keeps the ids and the numbering, so the new card gets id 4 and events in both lists
  // can be matched by id.
  MatchEvents after = before;
  DeleteEvent(after, 2);
  EventWithId(after, 3)->player = {4, ""};
  RecordEvent(after, Card(2, "4'"));

  const std::vector<EventChange> changes = EventChanges(before, after);
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_EQ(changes[0].kind, EventChangeKind::kDeleted);
  EXPECT_EQ(changes[0].event.id, 2);
  EXPECT_EQ(changes[1].kind, EventChangeKind::kEdited);
  EXPECT_EQ(changes[1].event.player.number, 4);
  EXPECT_EQ(changes[2].kind, EventChangeKind::kRecorded);
  EXPECT_EQ(changes[2].event.id, 4);

  EXPECT_TRUE(EventChanges(after, after).empty());
  // Against an empty list the three remaining events, 1, 3 and 4, each count as a deletion.
  EXPECT_EQ(EventChanges(after, MatchEvents{}).size(), 3u);
}

TEST(EventMinutes, AreTheBroadcastForms) {
  for (const char* text : {"1'", "23'", "45+2'", "105+1'", "120+15'", "999+999'"}) EXPECT_TRUE(IsEventMinute(text)) << text;
  // Either number may have at most three digits, a plus needs a number on both sides, and the
  // closing apostrophe must be the last character.
  for (const char* text : {"", "'", "23", "+2'", "45+'", "45++2'", "1000'", "45+1000'", "23' ", "2a'", "-1'", "45+2'x"}) {
    EXPECT_FALSE(IsEventMinute(text)) << text;
  }
}

TEST(KickOffs, KeepTheLatestStartOfEachPeriodInTheOrderPlayed) {
  MatchEvents events;
  RecordKickOff(events, 1, 100, 0);
  RecordKickOff(events, 2, 200, 0);
  // A second start of period 1 replaces the first and moves behind period 2, so the list follows
  // the order of the latest starts, not the period numbers.
  RecordKickOff(events, 1, 300, 3600);
  ASSERT_EQ(events.kickOffs.size(), 2u);
  EXPECT_EQ(events.kickOffs[0], (PeriodKickOff{2, 200, 0}));
  EXPECT_EQ(events.kickOffs[1], (PeriodKickOff{1, 300, 3600}));
}

TEST(EventTypes, ReadBackTheirNames) {
  for (const EventType type : {EventType::kGoal, EventType::kYellow, EventType::kRed, EventType::kSubstitution}) {
    EXPECT_EQ(EventTypeNamed(EventTypeName(type)), type);
  }
  // Names are matched with their case, and a general word such as card names no type.
  EXPECT_FALSE(EventTypeNamed("Goal"));
  EXPECT_FALSE(EventTypeNamed("card"));
}

}  // namespace
}  // namespace velmarch
