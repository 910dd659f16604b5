// The operator logic over a fake view, a hand-set clock and a record of every publication.
#pragma once

#include <ostream>
#include <utility>
#include <vector>

#include "fake_operator_view.h"
#include "manual_clock.h"
#include "operator_console.h"
#include "zone_clock.h"

namespace velmarch {

// Failure messages show a match as its five fields, and its shoot-out once begun.
inline void PrintTo(const MatchState& match, std::ostream* out) {
  *out << "{period " << match.period << ", start " << match.start << ", scores " << match.score1 << ':'
       << match.score2 << ", +" << match.additionalMinutes;
  if (match.shootout.begun) {
    *out << ", kicks";
    for (const Kick& kick : match.shootout.kicks) *out << ' ' << kick.team << KickResultName(kick.result)[0];
  }
  *out << '}';
}

}  // namespace velmarch

namespace velmarch::test {

// Clock is the test's clock: a ManualClock, or a ZoneClock where offsets and steps matter.
template <typename Clock>
struct BasicConsoleHarness {
  Clock clock;
  FakeOperatorView view;
  OperatorConsole console{view, clock.Source()};
  // What each publication handed its listeners, in order.
  std::vector<MatchState> published;

  // The arguments make the clock: a ZoneClock's offset rule, for one.
  template <typename... ClockArgs>
  explicit BasicConsoleHarness(ClockArgs&&... clockArgs) : clock(std::forward<ClockArgs>(clockArgs)...) {
    view.Connect(console);
    console.AddPublicationListener([this](const MatchState& match) { published.push_back(match); });
  }
  // Opens on a port the system picks, so tests never collide.
  void Open() { console.OnInitDialog(0); }
  // The published state at the last publication.
  MatchState Last() const { return published.empty() ? MatchState{} : published.back(); }
  // The four start-time fields: hour, minute, second, tenths.
  std::vector<int> StartFields() const {
    return {view.FieldValue(kStartHourField), view.FieldValue(kStartMinuteField),
            view.FieldValue(kStartSecondField), view.FieldValue(kStartTenthsField)};
  }
};

using ConsoleHarness = BasicConsoleHarness<ManualClock>;
using ZoneConsoleHarness = BasicConsoleHarness<ZoneClock>;

}  // namespace velmarch::test
