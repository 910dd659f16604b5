// Prints the match feed, one JSON object a line, at instants on every rounding edge of the clock face,
// so the page's own clock can be checked against the dialog's.
#include <cstdio>

#include "match_feed.h"

int main() {
  using namespace velmarch;
  constexpr LocalTicks kStart = 133'000'000'000'000'000;
  // Milliseconds from the start instant: sign changes, tenth edges, minute edges and the end minutes.
  constexpr long long kEdges[] = {-5'400'001, -2'700'001, -2'700'000, -2'699'950, -10'000, -51, -50, -1,
                                  0,          49,         50,         51,         150,     59'950, 59'951,
                                  2'699'950,  2'699'951,  2'700'000,  2'700'001,  2'700'051, 5'400'000,
                                  5'400'001,  86'400'000};
  for (const Period period : {1, 2}) {
    for (const long long edge : kEdges) {
      for (long long ms = edge - 2; ms <= edge + 2; ++ms) {
        const MatchSnapshot snapshot{{period, kStart, 0, 0, 0}, kStart + ms * kTicksPerMillisecond};
        std::printf("%s\n", MatchJson(snapshot).c_str());
      }
    }
  }
}
