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

// Failure messages show a match as its five fields, its shoot-out once begun, and how many events
// and kick-offs it holds.
inline void PrintTo(const MatchState& match, std::ostream* out) {
  *out << "{period " << match.period << ", start " << match.start << ", scores " << match.score1 << ':'
       << match.score2 << ", +" << match.additionalMinutes;
  if (match.shootout.begun) {
    *out << ", kicks";
    for (const Kick& kick : match.shootout.kicks) *out << ' ' << kick.team << KickResultName(kick.result)[0];
  }
  if (match.teams != nullptr) *out << ", teams";
  if (match.events != nullptr) {
    *out << ", " << match.events->events.size() << " events, " << match.events->kickOffs.size() << " kick-offs";
  }
  *out << '}';
}

}  // namespace velmarch

namespace velmarch::test {

// The match without its teams and events (kick-offs and goals among them), for the tests of its
// clock, scores and shoot-out.
inline MatchState WithoutRecords(MatchState match) {
  match.teams = nullptr;
  match.events = nullptr;
  return match;
}

inline std::vector<MatchState> WithoutRecords(const std::vector<MatchState>& matches) {
  std::vector<MatchState> stripped;
  for (const MatchState& match : matches) stripped.push_back(WithoutRecords(match));
  return stripped;
}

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
