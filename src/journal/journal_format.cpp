#include "journal_format.h"

#include <array>
#include <charconv>
#include <cstdint>

#include "local_time.h"
#include "match_feed.h"

namespace velmarch {
namespace {

// The latest instant whose startLocal still has a four-digit year: 9999-12-31T23:59:59.999.
constexpr LocalTicks kLastWritableStart = 2'650'467'743'999'990'000;

// The instant as local ISO-8601 with milliseconds; empty outside 1601 to 9999.
std::string LocalText(LocalTicks instant) { return LocalInstantText(instant).value_or(""); }

// One numeric field: its name, where it lives in the match and the values a journal may hold.
struct NumericField {
  std::string_view name;
  std::int64_t lowest;
  std::int64_t highest;
};

// Every UTC offset in use lies within 18 hours of UTC.
constexpr std::int64_t kWidestOffsetSeconds = 18 * 3600;

// In the order they are written; startLocal follows start.
constexpr std::array<NumericField, 7> kNumericFields{
    {{"version", kOldestJournalVersion, kJournalVersion},
     {"period", 0, MatchFormat::kHighestPeriod},
     {"start", 0, kLastWritableStart},
     {"startUtcOffsetSeconds", -kWidestOffsetSeconds, kWidestOffsetSeconds},
     {"score1", 0, kHighestScore},
     {"score2", 0, kHighestScore},
     {"additionalMinutes", 0, kHighestAdditionalMinutes}}};
constexpr std::size_t kVersionField = 0;
constexpr std::size_t kStartField = 2;
constexpr std::size_t kOffsetField = 3;

// Reads a JSON object of whole numbers and plain strings, one token at a time.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : m_text(text) {}

  // Skips JSON whitespace; whether anything is left.
  bool More() {
    while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t' || m_text[m_pos] == '\n' ||
                                     m_text[m_pos] == '\r')) {
      ++m_pos;
    }
    return m_pos < m_text.size();
  }

  // Takes the character c if it comes next.
  bool Take(char c) {
    if (!More() || m_text[m_pos] != c) return false;
    ++m_pos;
    return true;
  }

  // A string without escapes or control characters: all that a journal's names and texts need.
  std::optional<std::string_view> String() {
    if (!Take('"')) return std::nullopt;
    const std::size_t begin = m_pos;
    while (m_pos < m_text.size() && m_text[m_pos] != '"') {
      if (m_text[m_pos] == '\\' || static_cast<unsigned char>(m_text[m_pos]) < 0x20) return std::nullopt;
      ++m_pos;
    }
    if (m_pos == m_text.size()) return std::nullopt;
    return m_text.substr(begin, m_pos++ - begin);
  }

  // A JSON number that is a whole number fitting 64 bits: no fraction, exponent or leading zero.
  std::optional<std::int64_t> Integer() {
    if (!More()) return std::nullopt;
    const std::size_t begin = m_pos;
    if (m_text[m_pos] == '-') ++m_pos;
    const std::size_t digits = m_pos;
    while (m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9') ++m_pos;
    if (m_pos == digits || (m_text[digits] == '0' && m_pos - digits > 1)) return std::nullopt;
    if (m_pos < m_text.size() && (m_text[m_pos] == '.' || m_text[m_pos] == 'e' || m_text[m_pos] == 'E')) {
      return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(m_text.data() + begin, m_text.data() + m_pos, value);
    if (error != std::errc{} || end != m_text.data() + m_pos) return std::nullopt;
    return value;
  }

 private:
  std::string_view m_text;
  std::size_t m_pos = 0;
};

// What has been read so far: a value per numeric field and the readable start.
struct Fields {
  std::array<std::optional<std::int64_t>, kNumericFields.size()> numbers;
  std::optional<std::string> startLocal;
};

// Reads one "name": value pair into fields; an error clause, empty on success.
std::string ReadMember(Scanner& scanner, Fields& fields) {
  const std::optional<std::string_view> name = scanner.String();
  if (!name || !scanner.Take(':')) return "a field name is malformed";
  const std::string quoted = '"' + std::string(*name) + '"';
  if (*name == "startLocal") {
    const std::optional<std::string_view> text = scanner.String();
    if (!text) return "field \"startLocal\" is not a plain string";
    if (fields.startLocal) return "field \"startLocal\" appears twice";
    fields.startLocal = std::string(*text);
    return {};
  }
  for (std::size_t i = 0; i < kNumericFields.size(); ++i) {
    const NumericField& field = kNumericFields[i];
    if (field.name != *name) continue;
    const std::optional<std::int64_t> value = scanner.Integer();
    if (!value) return "field " + quoted + " is not a whole number";
    if (fields.numbers[i]) return "field " + quoted + " appears twice";
    if (i == kVersionField && (*value < kOldestJournalVersion || *value > kJournalVersion)) {
      return "it is version " + std::to_string(*value) + ", this program reads versions " +
             std::to_string(kOldestJournalVersion) + " to " + std::to_string(kJournalVersion);
    }
    if (*value < field.lowest || *value > field.highest) {
      return "field " + quoted + " is " + std::to_string(*value) + ", outside " + std::to_string(field.lowest) +
             " to " + std::to_string(field.highest);
    }
    fields.numbers[i] = value;
    return {};
  }
  return "unknown field " + quoted;
}

// Reads the whole object; an error clause, empty on success.
std::string ReadObject(std::string_view text, Fields& fields) {
  Scanner scanner(text);
  if (!scanner.More()) return "the file is empty";
  if (!scanner.Take('{')) return "it is not a JSON object";
  if (!scanner.Take('}')) {
    do {
      if (std::string error = ReadMember(scanner, fields); !error.empty()) return error;
    } while (scanner.Take(','));
    if (!scanner.Take('}')) return scanner.More() ? "the object is malformed" : "the file ends too early";
  }
  if (scanner.More()) return "something follows the object";
  return {};
}

}  // namespace

std::string JournalText(const MatchState& match) {
  const std::array<std::int64_t, kNumericFields.size()> values{
      kJournalVersion, match.period, match.start, match.startUtcOffset / kTicksPerSecond,
      match.score1,    match.score2, match.additionalMinutes};
  std::string text = "{\n";
  for (std::size_t i = 0; i < kNumericFields.size(); ++i) {
    text += "  \"" + std::string(kNumericFields[i].name) + "\": " + std::to_string(values[i]) + ",\n";
    if (i == kStartField) text += "  \"startLocal\": \"" + LocalText(match.start) + "\",\n";
  }
  text.resize(text.size() - 2);  // the last field takes no comma
  text += "\n}\n";
  return text;
}

JournalReading ReadJournalText(std::string_view text) {
  Fields fields;
  if (std::string error = ReadObject(text, fields); !error.empty()) return {std::nullopt, error};
  const auto& n = fields.numbers;
  const bool oldest = n[kVersionField] == kOldestJournalVersion;
  if (oldest && n[kOffsetField]) return {std::nullopt, "unknown field \"startUtcOffsetSeconds\" in version 1"};
  for (std::size_t i = 0; i < kNumericFields.size(); ++i) {
    if (!n[i] && !(oldest && i == kOffsetField)) {
      return {std::nullopt, "field \"" + std::string(kNumericFields[i].name) + "\" is missing"};
    }
  }
  if (!fields.startLocal) return {std::nullopt, "field \"startLocal\" is missing"};
  if (*fields.startLocal != LocalText(*n[kStartField])) {
    return {std::nullopt, "field \"startLocal\" does not match field \"start\""};
  }
  // Every value has been checked against a range that fits its 32-bit field.
  MatchState match{static_cast<Period>(*n[1]), *n[kStartField], static_cast<std::int32_t>(*n[4]),
                   static_cast<std::int32_t>(*n[5]), static_cast<std::int32_t>(*n[6])};
  match.startUtcOffset = n[kOffsetField].value_or(0) * kTicksPerSecond;
  return {match, {}, !oldest};
}

}  // namespace velmarch
