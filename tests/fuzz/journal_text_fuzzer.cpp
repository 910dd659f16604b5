// The journal reader on any bytes: it never crashes, and whatever it accepts is a match in range
// that writes back to a text it reads as the same match.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "journal_format.h"

using velmarch::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const velmarch::JournalReading reading = velmarch::ReadJournalText(text);
  if (!reading.match) {
    Require(!reading.error.empty(), "a refused journal says why");
    return 0;
  }
  Require(reading.error.empty(), "an accepted journal has no error");
  const velmarch::MatchState& match = *reading.match;
  Require(match.period >= 0 && match.period <= 2, "period is 0, 1 or 2");
  Require(match.start >= 0, "start is not negative");
  Require(match.score1 >= 0 && match.score1 <= 999 && match.score2 >= 0 && match.score2 <= 999,
          "scores are 0 to 999");
  Require(match.additionalMinutes >= 0 && match.additionalMinutes <= 99, "additional minutes are 0 to 99");
  const velmarch::JournalReading again = velmarch::ReadJournalText(velmarch::JournalText(match));
  Require(again.match == match, "the match written back reads as the same match");
  return 0;
}
