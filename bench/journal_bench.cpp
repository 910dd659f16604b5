// What the journal costs: the UI thread's hand-over of one match to the writer thread, and one
// full durable save (write, flush to disk, two renames, flush the folder, the next room) as the
// writer thread does it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "journal_format.h"
#include "journal_store.h"
#include "journal_writer.h"

namespace velmarch {
namespace {

// A fresh folder for the benchmark's journal, on the system's temporary folder's disk.
std::filesystem::path MakeFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "velmarch-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  return pattern;
}

// The journal's files in folder, opened as the program opens them.
std::unique_ptr<JournalStore> OpenStore(const std::filesystem::path& folder) {
  JournalStore::Opening opening = JournalStore::Open(folder / "match.json");
  if (!opening.store) std::abort();
  return std::move(opening.store);
}

constexpr LocalTicks kStart = 133'000'000'000'000'000;

// The UI thread's whole cost of one publication's journal entry, with the writer saving for real.
void BM_JournalHandOver(benchmark::State& state) {
  const std::filesystem::path folder = MakeFolder();
  {
    JournalWriter writer(OpenStore(folder), [](const std::string&, bool) {});
    std::int32_t score = 0;
    for (auto _ : state) writer.Hand(MatchState{1, kStart, ++score % 1000, 0, 0});
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_JournalHandOver);

// One durable save, as the writer thread makes it: the save before kept, the next one's room taken.
void BM_JournalDurableSave(benchmark::State& state) {
  const std::filesystem::path folder = MakeFolder();
  const std::unique_ptr<JournalStore> store = OpenStore(folder);
  std::int32_t score = 0;
  for (auto _ : state) {
    if (!store->Save(JournalText(MatchState{1, kStart, ++score % 1000, 0, 0}))) {
      state.SkipWithError("the save failed");
      break;
    }
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_JournalDurableSave)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmarch
