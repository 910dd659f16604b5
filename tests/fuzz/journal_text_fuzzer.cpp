// The journal reader on any bytes: it never crashes, and whatever it accepts is a match in range
// for the format it names, with a shoot-out the program could have recorded, that writes back to
// a text it reads as the same match of the same format.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "journal_format.h"

using velmarch::fuzz::Require;

namespace {

// Whether a shoot-out is one RecordKick could have built, kick by kick.
bool Recordable(const velmarch::Shootout& shootout) {
  velmarch::Shootout replayed{shootout.begun};
  for (const velmarch::Kick& kick : shootout.kicks) {
    if (velmarch::RecordKick(replayed, kick.team, kick.result)) return false;
  }
  return replayed == shootout;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const velmarch::JournalReading reading = velmarch::ReadJournalText(text);
  if (!reading.match) {
    Require(!reading.error.empty(), "a refused journal says why");
    return 0;
  }
  Require(reading.error.empty(), "an accepted journal has no error");
  const velmarch::MatchFormatParse parsed = velmarch::MatchFormat::Parse(reading.formatName);
  Require(parsed.format && parsed.format->Name() == reading.formatName, "the format named is a canonical one");
  const velmarch::MatchFormat& format = *parsed.format;
  const velmarch::MatchState& match = *reading.match;
  Require(match.period >= 0 && match.period <= format.LastPeriod(), "period is one of the format's");
  Require(match.start >= 0, "start is not negative");
  Require(match.score1 >= 0 && match.score1 <= 999 && match.score2 >= 0 && match.score2 <= 999,
          "scores are 0 to 999");
  Require(match.additionalMinutes >= 0 && match.additionalMinutes <= 99, "additional minutes are 0 to 99");
  Require(!match.shootout.begun || format.HasPenalties(), "a shoot-out only in a format that has one");
  Require(match.shootout.begun || match.shootout.kicks.empty(), "kicks only once the shoot-out has begun");
  Require(match.shootout.kicks.size() <= 2 * velmarch::Shootout::kMostKicksPerTeam && Recordable(match.shootout),
          "the kicks are ones the program could have recorded");
  const velmarch::JournalReading again = velmarch::ReadJournalText(velmarch::JournalText(match, format));
  Require(again.match == match && again.formatName == reading.formatName,
          "the match written back reads as the same match of the same format");
  return 0;
}
