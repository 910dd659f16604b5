// What the journal costs: the UI thread's hand-over of one match to the writer thread, and one
// full durable save (write, flush to disk, rename, flush the folder) as the writer thread does it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "journal_writer.h"
#include "match_journal.h"

namespace velmarch {
namespace {

// A fresh folder for the benchmark's journal, on the system's temporary folder's disk.
std::filesystem::path MakeFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "velmarch-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  return pattern;
}

constexpr LocalTicks kStart = 133'000'000'000'000'000;

// The UI thread's whole cost of one publication's journal entry, with the writer saving for real.
void BM_JournalHandOver(benchmark::State& state) {
  const std::filesystem::path folder = MakeFolder();
  {
    JournalWriter writer(folder / "match.json", [](const std::string&, bool) {});
    std::int32_t score = 0;
    for (auto _ : state) writer.Hand(MatchState{1, kStart, ++score % 1000, 0, 0});
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_JournalHandOver);

// One durable save, as the writer thread makes it.
void BM_JournalDurableSave(benchmark::State& state) {
  const std::filesystem::path folder = MakeFolder();
  std::int32_t score = 0;
  for (auto _ : state) {
    if (!SaveJournal(folder / "match.json", MatchState{1, kStart, ++score % 1000, 0, 0}).empty()) {
      state.SkipWithError("the save failed");
      break;
    }
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_JournalDurableSave)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmarch
