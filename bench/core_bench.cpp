// Cost of the texts computed on every clock tick, every state request and every feed reply.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "json_writing.h"
#include "match_clock.h"
#include "match_feed.h"
#include "match_state.h"

namespace velmarch {
namespace {

// A fixed start keeps the inputs the same from one run to the next, as no benchmark here reads the
// system clock for its instants.
constexpr LocalTicks kStart = 133'000'000'000'000'000;

void BM_ClockText(benchmark::State& state) {
  // Setup before the loop is not timed. The first pass sees 2,700 seconds since the start, which
  // is 45 minutes, and later passes only move forward from there.
  LocalTicks now = kStart + 2'700 * kTicksPerSecond;
  for (auto _ : state) {
    // DoNotOptimize makes the result count as used; without it the compiler could drop the work
    // being measured.
    benchmark::DoNotOptimize(ClockText(1, kStart, now));
    now += 1'234'567;  // walk through both forms: running and overtime
  }
}
BENCHMARK(BM_ClockText);

void BM_StateText(benchmark::State& state) {
  // The state can be const since only the instant changes between passes, so each pass formats the
  // same score and period at a later time.
  const MatchState match{2, kStart, 2, 1, 4};
  LocalTicks now = kStart + 2'700 * kTicksPerSecond;
  for (auto _ : state) {
    benchmark::DoNotOptimize(StateText(match, now));
    now += 1'234'567;
  }
}
BENCHMARK(BM_StateText);

void BM_MatchJson(benchmark::State& state) {
  // BM_MatchJsonThroughLibrary starts from these same values and takes the same step; change both
  // together or their timings stop being comparable.
  MatchSnapshot snapshot{{2, kStart, 2, 1, 4}, kStart + 2'700 * kTicksPerSecond};
  for (auto _ : state) {
    benchmark::DoNotOptimize(MatchJson(snapshot));
    snapshot.now += 1'234'567;
  }
}
BENCHMARK(BM_MatchJson);

// An instant's text as a JSON value: the text, or null.
nlohmann::ordered_json InstantValue(const std::optional<std::string>& text) {
  // Both branches are spelled out as JSON values because a string and nullptr share no common type
  // for the conditional. The text is dereferenced only when present.
  return text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json(nullptr);
}

// The match document of BM_MatchJson's snapshot (no shoot-out, teams or events) built with
// nlohmann-json instead of the hand-written writer: what moving MatchJson onto the library costs.
std::string LibraryMatchJson(const MatchSnapshot& snapshot, const nlohmann::ordered_json& format) {
  const MatchState& state = snapshot.state;
  const ReportSeconds seconds = ComputeReportSeconds(state, snapshot.now);
  const PeriodSpec& row = PeriodRow(state.period);
  // ordered_json keeps the keys in the order written here, where plain json would sort them. The
  // list becomes an object only while every entry is a pair that starts with a string. The literal
  // values, such as running and the null shootout, are not read from the snapshot, so they fit
  // only the one this benchmark passes.
  nlohmann::ordered_json json{{"schema", 2},
                              {"period", state.period},
                              {"running", true},
                              {"score1", state.score1},
                              {"score2", state.score2},
                              {"matchSeconds", seconds.match},
                              {"overtimeSeconds", seconds.overtime},
                              {"additionalMinutes", state.additionalMinutes},
                              {"clock", ToUtf8(FaceText(state, snapshot.now))},
                              {"broadcast", BroadcastMinute(snapshot)},
                              {"start", InstantValue(LocalInstantText(state.start))},
                              {"now", InstantValue(LocalInstantText(snapshot.now))},
                              {"elapsedMs", (snapshot.now - state.start) / kTicksPerMillisecond},
                              {"startMinute", row.startMinute},
                              {"endMinute", row.endMinute},
                              {"startWithOffset", InstantValue(OffsetInstantText(state.start, state.startUtcOffset))},
                              {"nowWithOffset", InstantValue(OffsetInstantText(snapshot.now, snapshot.nowUtcOffset))},
                              {"periodName", ActiveFormat().EntryName(state.period)},
                              {"format", format},
                              {"shootout", nullptr},
                              {"teams", nullptr},
                              {"scoreText", ScoreText(state)},
                              {"short1", ""},
                              {"short2", ""},
                              {"additionalShown", AdditionalShown(state)},
                              {"events", nlohmann::ordered_json::array()}};
  // Without an indent argument dump writes compact text, and it throws on strings that are not
  // valid UTF-8.
  return json.dump();
}

void BM_MatchJsonThroughLibrary(benchmark::State& state) {
  MatchSnapshot snapshot{{2, kStart, 2, 1, 4}, kStart + 2'700 * kTicksPerSecond};
  // Parsed once outside the loop, so the timing covers copying the format into each document but
  // not parsing it.
  const nlohmann::ordered_json format = nlohmann::ordered_json::parse(FormatJson(ActiveFormat()));
  for (auto _ : state) {
    benchmark::DoNotOptimize(LibraryMatchJson(snapshot, format));
    snapshot.now += 1'234'567;
  }
}
BENCHMARK(BM_MatchJsonThroughLibrary);

}  // namespace
}  // namespace velmarch
