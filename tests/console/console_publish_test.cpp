// What the score, additional-minutes and period handlers publish, what GetState reports from it, and
// what the publication listeners receive.
#include <gtest/gtest.h>

#include "console_harness.h"
#include "local_instant.h"

namespace velmarch::test {
namespace {

TEST(ConsolePublish, EitherScoreChangePublishesBothScores) {
  ConsoleHarness h;
  h.Open();

  h.view.Type(kScore1Field, 12);
  EXPECT_EQ(h.published, (std::vector<MatchState>{{.score1 = 12}}));

  h.view.Type(kScore2Field, 1);
  EXPECT_EQ(h.Last(), (MatchState{.score1 = 12, .score2 = 1}));
  EXPECT_EQ(h.published.size(), 2u);
  EXPECT_EQ(h.console.GetState(), "12 1 0 0 0");
}

TEST(ConsolePublish, AdditionalMinutesArePublishedOnlyByTheButton) {
  ConsoleHarness h;
  h.Open();
  h.view.Type(kAdditionalField, 5);
  EXPECT_TRUE(h.published.empty());

  h.view.ClickUpdateAdditional();

  EXPECT_EQ(h.published, (std::vector<MatchState>{{.additionalMinutes = 5}}));
  EXPECT_EQ(h.console.GetState(), "0 0 0 0 5");
}

TEST(ConsolePublish, EndingThePeriodKeepsScoresAndAdditionalMinutes) {
  ConsoleHarness h;
  h.Open();
  h.clock.Set(OnMatchDay(15, 0, 0));
  h.view.Choose(1);
  h.view.Type(kScore1Field, 3);
  h.view.Type(kScore2Field, 2);
  h.view.Type(kAdditionalField, 5);
  h.view.ClickUpdateAdditional();
  h.clock.Set(OnMatchDay(15, 10, 0));
  EXPECT_EQ(h.console.GetState(), "3 2 600 0 5");

  h.view.Choose(0);

  EXPECT_EQ(h.console.GetState(), "3 2 0 0 5");
}

TEST(ConsolePublish, SnapshotIsThePublishedMatchReadWithTheClock) {
  ConsoleHarness h;
  h.Open();
  h.clock.Set(OnMatchDay(20, 47, 10));
  h.view.Choose(2);
  h.view.Type(kScore1Field, 2);
  h.clock.Set(OnMatchDay(21, 35, 12, 600));

  const MatchSnapshot snapshot = h.console.GetMatchSnapshot();

  EXPECT_EQ(snapshot.state, (MatchState{2, OnMatchDay(20, 47, 10), 2, 0, 0}));
  EXPECT_EQ(snapshot.now, OnMatchDay(21, 35, 12, 600));
  EXPECT_EQ(h.console.GetState(), "2 0 5400 183 0");
}

// Every listener hears every publication once, in order, with the whole match as it was stored,
// and may read the console's published state itself: the lock is released before it is called.
TEST(ConsolePublish, ListenersHearEachPublicationOnceWithTheWholeMatch) {
  ConsoleHarness h;
  std::vector<MatchState> second;
  std::vector<bool> sameAsPublished;
  h.console.AddPublicationListener([&](const MatchState& match) {
    second.push_back(match);
    sameAsPublished.push_back(match == h.console.PublishedMatch());
  });
  h.Open();
  h.clock.Set(OnMatchDay(15, 2, 7, 348));

  h.view.Type(kScore1Field, 1);
  h.view.Type(kAdditionalField, 3);
  h.view.ClickUpdateAdditional();
  h.view.Choose(1);

  const std::vector<MatchState> expected{
      {0, 0, 1, 0, 0},
      {0, 0, 1, 0, 3},
      {0, OnMatchDay(15, 0, 0), 1, 0, 3},
      {0, OnMatchDay(15, 2, 0), 1, 0, 3},
      {0, OnMatchDay(15, 2, 7), 1, 0, 3},
      {0, OnMatchDay(15, 2, 7, 300), 1, 0, 3},
      {1, OnMatchDay(15, 2, 7, 300), 1, 0, 3}};
  EXPECT_EQ(h.published, expected);
  EXPECT_EQ(second, expected);
  EXPECT_EQ(sameAsPublished, std::vector<bool>(expected.size(), true));
}

}  // namespace
}  // namespace velmarch::test
