// Prints, for every period of several formats and around the shoot-out, the label and the clock the
// scorebug must show beside the match feed, with the additional minutes it shows and the team it
// marks as the shoot-out's winner: "label<TAB>runs<TAB>added<TAB>winner<TAB>json" a line, so the
// page's reading of the feed can be checked against the program's own.
#include <cstdio>
#include <string>

#include "match_feed.h"
#include "match_state.h"

namespace velmarch {
namespace {

constexpr LocalTicks kStart = 133'000'000'000'000'000;

// One line: what the page must show for the state, then the feed document of it.
void PrintCase(const MatchState& state) {
  const MatchFormat& format = ActiveFormat();
  const bool shootoutShown = state.shootout.begun && (format.IsShootout(state.period) || state.period == 0);
  std::string label;
  if (shootoutShown) {
    label = MatchFormat::kPenaltiesShortName;
  } else if (format.Name() != MatchFormat::kStandardName) {
    label = format.ShortName(state.period);
  }
  const bool runs = state.period != 0 && !format.IsShootout(state.period);
  const int winner = shootoutShown ? StandingOf(state.shootout).winner : 0;
  std::printf("%s\t%d\t%d\t%d\t%s\n", label.c_str(), runs ? 1 : 0, AdditionalShown(state), winner,
              MatchJson({state, kStart + 60 * kTicksPerSecond}).c_str());
}

}  // namespace
}  // namespace velmarch

int main() {
  using namespace velmarch;
  for (const char* text : {"2x45", "4x10", "2x35+2x5", "2x40+2x10+pen", "2x30+pen", "1x60+pen"}) {
    UseFormat(*MatchFormat::Parse(text));
    const MatchFormat& format = ActiveFormat();
    for (Period period = 0; period <= format.LastPeriod(); ++period) {
      // Three minutes announced in the period shown, and two announced in another: only the three show.
      PrintCase({period, kStart, 1, 1, 3, 0, period});
      PrintCase({period, kStart, 1, 1, 2, 0, period == 1 ? 2 : 1});
    }
    if (!format.HasPenalties()) continue;
    MatchState shootout{format.PenaltiesPeriod(), kStart, 1, 1, 0};
    shootout.shootout = {.begun = true, .kicks = {{1, KickResult::kScored}, {2, KickResult::kMissed}}};
    PrintCase(shootout);
    // Decided for the away team, then for the home team by a corrected kick.
    shootout.shootout.kicks = {{1, KickResult::kMissed}, {2, KickResult::kScored}, {1, KickResult::kMissed},
                               {2, KickResult::kScored}, {1, KickResult::kMissed}, {2, KickResult::kScored}};
    PrintCase(shootout);
    shootout.shootout = {.begun = true,
                         .kicks = {{1, KickResult::kScored}, {2, KickResult::kMissed}, {1, KickResult::kScored},
                                   {2, KickResult::kMissed}, {1, KickResult::kScored}, {2, KickResult::kMissed}}};
    PrintCase(shootout);
    // Ended, the result stays on screen; a period with a clock started again has dropped it.
    shootout.period = 0;
    PrintCase(shootout);
  }
}
