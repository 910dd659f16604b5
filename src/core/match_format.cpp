#include "match_format.h"

#include <charconv>
#include <utility>

namespace velmarch {
namespace {

// What --format takes, for every refusal.
constexpr std::string_view kFormatForm =
    "give NxM[+2xE][+pen] (N periods of M minutes, two of extra time of E minutes, a penalty shoot-out) with N "
    "from 1 to 4 and M, E from 1 to 60, for example 2x45, 4x10 or 2x45+2x15+pen";

// Takes a whole number from 1 to highest at the front of text, of digits only and without a
// leading zero, and moves text past it.
std::optional<int> TakeCount(std::string_view& text, int highest) {
  if (text.empty() || text.front() == '0') return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || value < 1 || value > highest) return std::nullopt;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return value;
}

// Takes "NxM" at the front of text: the count, then 'x', then the minutes.
std::optional<std::pair<int, int>> TakePeriods(std::string_view& text, int mostPeriods) {
  const std::optional<int> count = TakeCount(text, mostPeriods);
  if (!count || text.empty() || text.front() != 'x') return std::nullopt;
  text.remove_prefix(1);
  const std::optional<int> minutes = TakeCount(text, MatchFormat::kLongestPeriod);
  if (!minutes) return std::nullopt;
  return std::pair{*count, *minutes};
}

// Takes prefix at the front of text when it is there.
bool TakePrefix(std::string_view& text, std::string_view prefix) {
  if (!text.starts_with(prefix)) return false;
  text.remove_prefix(prefix.size());
  return true;
}

// The graphics' label of regular period number (from 1) of count: quarters are "Q1" to "Q4", halves
// and thirds "1st", "2nd", "3rd".
std::string RegularShortName(int number, int count) {
  if (count == 4) return "Q" + std::to_string(number);
  static constexpr std::string_view kOrdinals[] = {"1st", "2nd", "3rd"};
  return std::string(kOrdinals[number - 1]);
}

}  // namespace

MatchFormat::MatchFormat(int regular, int minutes, int extraMinutes, bool penalties) : m_regular(regular), m_penalties(penalties) {
  m_name = std::to_string(regular) + "x" + std::to_string(minutes);
  std::int32_t minute = 0;
  for (int number = 1; number <= regular; ++number, minute += minutes) {
    m_periods.push_back(
        {"Time " + std::to_string(number), RegularShortName(number, regular), {minute, minute + minutes}});
  }
  if (extraMinutes > 0) {
    m_name += "+" + std::to_string(kExtraPeriods) + "x" + std::to_string(extraMinutes);
    for (int number = 1; number <= kExtraPeriods; ++number, minute += extraMinutes) {
      m_periods.push_back({"Extra " + std::to_string(number), "ET", {minute, minute + extraMinutes}});
    }
  }
  if (penalties) m_name += "+pen";
  m_shootoutSpec = {minute, minute};
}

MatchFormat MatchFormat::Standard() { return MatchFormat(2, 45, 0, false); }

MatchFormatParse MatchFormat::Parse(std::string_view text) {
  std::string_view rest = text;
  const auto regular = TakePeriods(rest, kMostPeriods);
  std::optional<std::pair<int, int>> extra;
  bool wellFormed = regular.has_value();
  if (wellFormed && rest.starts_with("+") && !rest.starts_with("+pen")) {
    rest.remove_prefix(1);
    extra = TakePeriods(rest, kExtraPeriods);
    wellFormed = extra && extra->first == kExtraPeriods;
  }
  const bool penalties = wellFormed && TakePrefix(rest, "+pen");
  if (!wellFormed || !rest.empty()) {
    return {std::nullopt, "Invalid format '" + std::string(text) + "': " + std::string(kFormatForm) + "."};
  }
  return {MatchFormat(regular->first, regular->second, extra ? extra->second : 0, penalties), {}};
}

Period MatchFormat::LastPeriod() const { return static_cast<Period>(m_periods.size()) + (m_penalties ? 1 : 0); }

Period MatchFormat::PenaltiesPeriod() const { return m_penalties ? LastPeriod() : 0; }

const PeriodSpec& MatchFormat::Row(Period period) const {
  if (IsShootout(period)) return m_shootoutSpec;
  return m_periods.at(static_cast<std::size_t>(period - 1)).spec;
}

std::string MatchFormat::EntryName(Period period) const {
  if (period == 0) return std::string(kNoPeriodName);
  if (IsShootout(period)) return std::string(kPenaltiesName);
  return m_periods.at(static_cast<std::size_t>(period - 1)).name;
}

std::string MatchFormat::ShortName(Period period) const {
  if (period == 0) return {};
  if (IsShootout(period)) return std::string(kPenaltiesShortName);
  return m_periods.at(static_cast<std::size_t>(period - 1)).shortName;
}

namespace {

// Made on first use, so that no static's order of construction matters.
MatchFormat& ActiveFormatStorage() {
  static MatchFormat format = MatchFormat::Standard();
  return format;
}

}  // namespace

const MatchFormat& ActiveFormat() { return ActiveFormatStorage(); }

void UseFormat(MatchFormat format) { ActiveFormatStorage() = std::move(format); }

}  // namespace velmarch
