// Opening the dialog: ranges and first values without a publication, the clock timer, and the server
// started on the first port.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "console_harness.h"
#include "loopback_http.h"

namespace velmarch::test {
namespace {

TEST(ConsoleOpen, FieldsGetTheirRangesThenTheirFirstValuesAndNothingIsPublished) {
  ConsoleHarness h;
  h.console.OnInitDialog(0);

  const std::array<int, kFieldCount> maximums{49999, 23, 59, 59, 9, 99, 999, 999};
  for (std::size_t field = 0; field < kFieldCount; ++field) {
    EXPECT_EQ(h.view.maximums[field], maximums[field]) << "field " << field;
  }
  const std::vector<Field> order{kStartHourField, kStartMinuteField, kStartSecondField, kStartTenthsField,
                                 kAdditionalField, kScore1Field,      kScore2Field,      kPortField};
  EXPECT_EQ(h.view.settings, order);
  for (const Field field : order) EXPECT_EQ(h.view.texts[field], std::optional(0)) << "field " << field;
  // Every first value filled an empty field and notified; none of it was published.
  EXPECT_EQ(h.view.notifications, static_cast<int>(kFieldCount));
  EXPECT_TRUE(h.published.empty());
  EXPECT_EQ(h.console.PublishedMatch(), MatchState{});
  EXPECT_EQ(h.view.selection, 0);
  EXPECT_TRUE(h.view.runAtPortChecked);
  EXPECT_EQ(h.view.timerIntervalMs, std::optional(200));
  EXPECT_EQ(h.view.clockText, "");  // nothing is written before the first tick
  EXPECT_TRUE(h.view.questions.empty());
}

TEST(ConsoleOpen, ServerRunsOnTheFirstPortAndThePortFieldIsDisabled) {
  ConsoleHarness first;
  first.Open();
  ASSERT_NE(first.console.ServerPort(), 0);
  const std::uint16_t port = FreeLoopbackPort();
  ASSERT_NE(port, 0);
  ConsoleHarness h;

  h.console.OnInitDialog(port);

  EXPECT_EQ(h.view.texts[kPortField], std::optional<int>(port));
  EXPECT_EQ(h.console.ServerPort(), port);
  EXPECT_FALSE(h.view.portFieldEnabled);
  EXPECT_EQ(GetBody(port, "/state"), std::optional<std::string>("0 0 0 0 0"));
}

// A second copy on the same port showed the box ticked and served nothing: a failure that looked
// like a working feed.
TEST(ConsoleOpen, PortInUseUnticksTheBoxAndSaysSoInTheTitle) {
  ConsoleHarness holder;
  holder.Open();
  const std::uint16_t taken = holder.console.ServerPort();
  ASSERT_NE(taken, 0);
  ConsoleHarness h;
  std::vector<std::string> notices;
  h.console.AddNoticeListener([&](const std::string& line) { notices.push_back(line); });

  h.console.OnInitDialog(taken);

  EXPECT_FALSE(h.view.runAtPortChecked);
  EXPECT_TRUE(h.view.portFieldEnabled);
  EXPECT_EQ(h.console.ServerPort(), 0);
  const std::string trouble = "port " + std::to_string(taken) + " is in use";
  EXPECT_EQ(h.view.windowTitle, "Velmarch - " + trouble);
  EXPECT_EQ(notices, std::vector<std::string>{trouble + "; nothing is served"});
  EXPECT_TRUE(h.view.questions.empty());  // no box

  // The operator picks another port and ticks the box again: the title is back to the caption.
  h.view.Type(kPortField, 0);
  h.view.ClickRunAtPort();
  EXPECT_TRUE(h.view.runAtPortChecked);
  EXPECT_NE(h.console.ServerPort(), 0);
  EXPECT_FALSE(h.view.portFieldEnabled);
  EXPECT_EQ(h.view.windowTitle, "Velmarch");
}

// The broker's state reaches the title at the next tick from whichever thread reports it; a
// title that has not changed is not set again.
// Each background condition, set from another thread, shows after "Velmarch" at the next tick.
TEST(ConsoleOpen, BackgroundConditionsShowInTheTitleAtTheNextTick) {
  struct Row {
    bool brokerOffline;
    bool journalFailing;
    bool journalRestoredPrevious;
    std::string_view title;
  };
  constexpr Row kRows[] = {{true, false, false, "Velmarch - broker offline"},
                           {false, true, false, "Velmarch - journal not saved"},
                           {true, true, false, "Velmarch - broker offline - journal not saved"},
                           {false, false, true, "Velmarch - journal: the save before the newest restored"},
                           {false, false, false, "Velmarch"}};
  ConsoleHarness h;
  h.Open();
  h.view.Tick();
  EXPECT_EQ(h.view.windowTitle, "Velmarch");
  for (const Row& row : kRows) {
    std::thread([conditions = h.console.Conditions(), row] {
      conditions->SetBrokerOffline(row.brokerOffline);
      conditions->SetJournalFailing(row.journalFailing);
      conditions->SetJournalRestoredPrevious(row.journalRestoredPrevious);
    }).join();
    h.view.Tick();
    EXPECT_EQ(h.view.windowTitle, row.title);
  }
}

TEST(ConsoleOpen, TimerWritesTheFaceAtEveryTick) {
  ConsoleHarness h;
  h.Open();
  h.view.Tick();
  EXPECT_EQ(h.view.clockText, "---");
  h.view.clockText.clear();
  h.view.Tick();
  EXPECT_EQ(h.view.clockText, "---");  // rewritten even when unchanged
}

}  // namespace
}  // namespace velmarch::test
