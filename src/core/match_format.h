// The kind of match being played: its periods (halves or quarters, extra time) and whether a penalty
// shoot-out may follow, read from a --format text such as "2x40+2x10+pen".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmarch {

// 0 while no period runs, then one number per period of the format; equals the period box's index.
using Period = std::int32_t;

// One period's place in the match: the minute its clock begins at and the minute its regular time ends.
struct PeriodSpec {
  std::int32_t startMinute;
  std::int32_t endMinute;

  friend bool operator==(const PeriodSpec&, const PeriodSpec&) = default;
};

// A period as people read it: the period box's entry ("Time 1", "Extra 2"), the graphics' short
// label ("1st", "ET") and where it lies in the match.
struct FormatPeriod {
  std::string name;
  std::string shortName;
  PeriodSpec spec;

  friend bool operator==(const FormatPeriod&, const FormatPeriod&) = default;
};

struct MatchFormatParse;

class MatchFormat {
 public:
  // The limits of a format's numbers.
  static constexpr int kMostPeriods = 4;
  static constexpr int kLongestPeriod = 60;
  static constexpr int kExtraPeriods = 2;
  // The highest Period any format has: its most periods, extra time and the shoot-out.
  static constexpr int kHighestPeriod = kMostPeriods + kExtraPeriods + 1;
  // The format a match has without --format: two halves of 45 minutes.
  static constexpr std::string_view kStandardName = "2x45";
  // The period box's first entry and the shoot-out's entry.
  static constexpr std::string_view kNoPeriodName = "No time";
  static constexpr std::string_view kPenaltiesName = "Penalties";
  static constexpr std::string_view kPenaltiesShortName = "Pens";

  // Two halves of 45 minutes, no extra time, no shoot-out.
  static MatchFormat Standard();
  // Reads "NxM[+2xE][+pen]": N periods of M minutes (N 1 to 4, M 1 to 60), then optionally two
  // extra-time periods of E minutes (1 to 60), then optionally a shoot-out.
  static MatchFormatParse Parse(std::string_view text);

  // The format's text in its canonical form, as --format takes it ("2x40+2x10+pen").
  const std::string& Name() const { return m_name; }
  // The periods with a clock, in order: the regular ones, then extra time.
  const std::vector<FormatPeriod>& Periods() const { return m_periods; }
  bool HasPenalties() const { return m_penalties; }
  // The number of regular periods (before extra time), and whether extra time follows them.
  int RegularPeriods() const { return m_regular; }
  bool HasExtraTime() const { return static_cast<int>(m_periods.size()) > m_regular; }
  // The highest Period: one per period with a clock, then the shoot-out's when there is one.
  Period LastPeriod() const;
  // The shoot-out's Period, or 0 when the format has none.
  Period PenaltiesPeriod() const;
  // Whether a period is one of the format's: 1 to LastPeriod().
  bool IsRunning(Period period) const { return period >= 1 && period <= LastPeriod(); }
  // Whether a period is the shoot-out.
  bool IsShootout(Period period) const { return m_penalties && period == PenaltiesPeriod(); }
  // Where a running period lies; the shoot-out stands at the last period's end minute.
  const PeriodSpec& Row(Period period) const;
  // The period box's entry of a period from 0 ("No time") to LastPeriod().
  std::string EntryName(Period period) const;
  // The short label graphics show ("1st", "ET", "Pens"); empty with no period.
  std::string ShortName(Period period) const;

  friend bool operator==(const MatchFormat&, const MatchFormat&) = default;

 private:
  MatchFormat(int regular, int minutes, int extraMinutes, bool penalties);

  std::string m_name;
  std::vector<FormatPeriod> m_periods;
  // The shoot-out's place: at the last period's end minute, taking no time.
  PeriodSpec m_shootoutSpec{};
  int m_regular = 0;
  bool m_penalties = false;
};

// The format, or the sentence that says why a text is none.
struct MatchFormatParse {
  std::optional<MatchFormat> format;
  std::string error;
};

// The format every part of the program reads: set once at start, before any thread reads it.
const MatchFormat& ActiveFormat();
// Makes format the active one; only while no other thread runs (at start, or in a test's set-up).
void UseFormat(MatchFormat format);

}  // namespace velmarch
