// Opening the dialog: ranges and first values without a publication, the clock timer, and the server
// started on the first port.
#include <gtest/gtest.h>

#include <array>
#include <optional>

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
  EXPECT_EQ(h.view.clockText, L"");  // nothing is written before the first tick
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

TEST(ConsoleOpen, PortInUseLeavesTheBoxCheckedAndThePortFieldEnabled) {
  ConsoleHarness holder;
  holder.Open();
  ASSERT_NE(holder.console.ServerPort(), 0);
  ConsoleHarness h;

  h.console.OnInitDialog(holder.console.ServerPort());

  EXPECT_TRUE(h.view.runAtPortChecked);
  EXPECT_TRUE(h.view.portFieldEnabled);
  EXPECT_EQ(h.console.ServerPort(), 0);
  EXPECT_TRUE(h.view.questions.empty());  // silently: no message

  // The operator picks another port and clicks the box off and on again.
  h.view.Type(kPortField, 0);
  h.view.ClickRunAtPort();
  h.view.ClickRunAtPort();
  EXPECT_NE(h.console.ServerPort(), 0);
  EXPECT_FALSE(h.view.portFieldEnabled);
}

TEST(ConsoleOpen, TimerWritesTheFaceAtEveryTick) {
  ConsoleHarness h;
  h.Open();
  h.view.Tick();
  EXPECT_EQ(h.view.clockText, L"---");
  h.view.clockText.clear();
  h.view.Tick();
  EXPECT_EQ(h.view.clockText, L"---");  // rewritten even when unchanged
}

}  // namespace
}  // namespace velmarch::test
