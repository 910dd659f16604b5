// Cost of the texts computed on every clock tick, every state request and every feed reply.
#include <benchmark/benchmark.h>

#include "match_clock.h"
#include "match_feed.h"
#include "match_state.h"

namespace velmarch {
namespace {

constexpr LocalTicks kStart = 133'000'000'000'000'000;

void BM_ClockText(benchmark::State& state) {
  LocalTicks now = kStart + 2'700 * kTicksPerSecond;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ClockText(1, kStart, now));
    now += 1'234'567;  // walk through both forms: running and overtime
  }
}
BENCHMARK(BM_ClockText);

void BM_StateText(benchmark::State& state) {
  const MatchState match{2, kStart, 2, 1, 4};
  LocalTicks now = kStart + 2'700 * kTicksPerSecond;
  for (auto _ : state) {
    benchmark::DoNotOptimize(StateText(match, now));
    now += 1'234'567;
  }
}
BENCHMARK(BM_StateText);

void BM_MatchJson(benchmark::State& state) {
  MatchSnapshot snapshot{{2, kStart, 2, 1, 4}, kStart + 2'700 * kTicksPerSecond};
  for (auto _ : state) {
    benchmark::DoNotOptimize(MatchJson(snapshot));
    snapshot.now += 1'234'567;
  }
}
BENCHMARK(BM_MatchJson);

}  // namespace
}  // namespace velmarch
