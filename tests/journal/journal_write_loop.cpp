// Saves matches into a journal as fast as it can until it is killed; the kill test's victim.
// Every match it hands over has score1 == score2, so a reader can tell a real one from a mixture.
#include <cstdio>
#include <utility>

#include "journal_writer.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s JOURNAL\n", argv[0]);
    return 2;
  }
  velmarch::JournalStore::Opening opening = velmarch::JournalStore::Open(argv[1]);
  if (!opening.store) {
    std::fprintf(stderr, "%s\n", opening.load.message.c_str());
    return 2;
  }
  velmarch::JournalWriter writer(std::move(opening.store),
                                 [](const std::string& line, bool) { std::fprintf(stderr, "%s\n", line.c_str()); });
  for (unsigned n = 1;; ++n) {
    const auto score = static_cast<std::int32_t>(n % 1000);
    writer.Hand(velmarch::MatchState{static_cast<velmarch::Period>(1 + n % 2), 133'000'000'000'000'000 + n, score,
                                     score, static_cast<std::int32_t>(n % 100)});
  }
}
