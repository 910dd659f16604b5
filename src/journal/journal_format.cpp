#include "journal_format.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <initializer_list>
#include <tuple>
#include <utility>

#include "local_time.h"
#include "match_feed.h"

namespace velmarch {
namespace {

// The latest instant whose startLocal still has a four-digit year: 9999-12-31T23:59:59.999.
constexpr LocalTicks kLastWritableStart = 2'650'467'743'999'990'000;

// The first versions that have the start's offset, and the format and the shoot-out.
constexpr int kOffsetVersion = 2;
constexpr int kFormatVersion = 3;

// The instant as local ISO-8601 with milliseconds; empty outside 1601 to 9999.
std::string LocalText(LocalTicks instant) { return LocalInstantText(instant).value_or(""); }

// One numeric field: its name, the values a journal may hold and the version it came with.
struct NumericField {
  std::string_view name;
  std::int64_t lowest;
  std::int64_t highest;
  int since = kOldestJournalVersion;
};

// Every UTC offset in use lies within 18 hours of UTC.
constexpr std::int64_t kWidestOffsetSeconds = 18 * 3600;

// In the order they are written; startLocal follows start. The period is checked against the
// journal's own format once that is read.
constexpr std::array<NumericField, 7> kNumericFields{
    {{"version", kOldestJournalVersion, kJournalVersion},
     {"period", 0, MatchFormat::kHighestPeriod},
     {"start", 0, kLastWritableStart},
     {"startUtcOffsetSeconds", -kWidestOffsetSeconds, kWidestOffsetSeconds, kOffsetVersion},
     {"score1", 0, kHighestScore},
     {"score2", 0, kHighestScore},
     {"additionalMinutes", 0, kHighestAdditionalMinutes}}};
constexpr std::size_t kVersionField = 0;
constexpr std::size_t kPeriodField = 1;
constexpr std::size_t kStartField = 2;
constexpr std::size_t kOffsetField = 3;

// A kick as the journal writes it: the team, a space and what became of the kick, "1 scored".
std::string KickText(const Kick& kick) {
  return std::to_string(kick.team) + " " + std::string(KickResultName(kick.result));
}

// The kick a text written by KickText stands for.
std::optional<Kick> KickNamed(std::string_view text) {
  if (text.size() < 2 || (text[0] != '1' && text[0] != '2') || text[1] != ' ') return std::nullopt;
  const std::optional<KickResult> result = KickResultNamed(text.substr(2));
  if (!result) return std::nullopt;
  return Kick{text[0] - '0', *result};
}

// The shoot-out's value: null before it has begun, else its kicks in order on one line.
std::string ShootoutText(const Shootout& shootout) {
  if (!shootout.begun) return "null";
  std::string text = "[";
  for (const Kick& kick : shootout.kicks) text += (text.size() > 1 ? ", \"" : "\"") + KickText(kick) + "\"";
  return text + "]";
}

// Reads a JSON object of whole numbers, plain strings, null and lists of plain strings, one token
// at a time.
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

  // Takes a literal such as null if it comes next.
  bool TakeWord(std::string_view word) {
    if (!More() || !m_text.substr(m_pos).starts_with(word)) return false;
    m_pos += word.size();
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

// What has been read so far: a value per numeric field, the readable start, the format's name and
// the shoot-out.
struct Fields {
  std::array<std::optional<std::int64_t>, kNumericFields.size()> numbers;
  std::optional<std::string> startLocal;
  std::optional<std::string> format;
  std::optional<Shootout> shootout;
};

// Reads a plain string field into text; an error clause, empty on success.
std::string ReadString(Scanner& scanner, const std::string& quoted, std::optional<std::string>& text) {
  const std::optional<std::string_view> value = scanner.String();
  if (!value) return "field " + quoted + " is not a plain string";
  if (text) return "field " + quoted + " appears twice";
  text = std::string(*value);
  return {};
}

// Reads the shoot-out: null, or a list of kicks, each one the program could have recorded after
// the ones before it; an error clause, empty on success.
std::string ReadShootoutValue(Scanner& scanner, Shootout& shootout) {
  if (scanner.TakeWord("null")) return {};
  if (!scanner.Take('[')) return "field \"shootout\" is neither null nor a list of kicks";
  shootout.begun = true;
  if (scanner.Take(']')) return {};
  do {
    const std::string number = "kick " + std::to_string(shootout.kicks.size() + 1) + " of field \"shootout\"";
    const std::optional<std::string_view> text = scanner.String();
    const std::optional<Kick> kick = text ? KickNamed(*text) : std::nullopt;
    if (!kick) return number + " is not \"1 scored\", \"1 missed\", \"2 scored\" or \"2 missed\"";
    if (RecordKick(shootout, kick->team, kick->result)) {
      if (StandingOf(shootout).decided) return number + " comes after the shoot-out was decided";
      return "field \"shootout\" has more than " + std::to_string(Shootout::kMostKicksPerTeam) + " kicks of team " +
             std::to_string(kick->team);
    }
  } while (scanner.Take(','));
  if (!scanner.Take(']')) return "field \"shootout\" is not a list of kicks";
  return {};
}

// Reads the shoot-out field into fields; an error clause, empty on success.
std::string ReadShootout(Scanner& scanner, Fields& fields) {
  Shootout shootout;
  if (std::string error = ReadShootoutValue(scanner, shootout); !error.empty()) return error;
  if (fields.shootout) return "field \"shootout\" appears twice";
  fields.shootout = std::move(shootout);
  return {};
}

// Reads one numeric field's value into fields; an error clause, empty on success.
std::string ReadNumber(Scanner& scanner, std::size_t i, const std::string& quoted, Fields& fields) {
  const NumericField& field = kNumericFields[i];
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

// Reads one "name": value pair into fields; an error clause, empty on success.
std::string ReadMember(Scanner& scanner, Fields& fields) {
  const std::optional<std::string_view> name = scanner.String();
  if (!name || !scanner.Take(':')) return "a field name is malformed";
  const std::string quoted = '"' + std::string(*name) + '"';
  if (*name == "startLocal") return ReadString(scanner, quoted, fields.startLocal);
  if (*name == "format") return ReadString(scanner, quoted, fields.format);
  if (*name == "shootout") return ReadShootout(scanner, fields);
  for (std::size_t i = 0; i < kNumericFields.size(); ++i) {
    if (kNumericFields[i].name == *name) return ReadNumber(scanner, i, quoted, fields);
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

// Whether a field that came with version since is there exactly when a journal of version has it;
// an error clause, empty when it is.
std::string CheckPresence(std::string_view name, bool present, int since, std::int64_t version) {
  const std::string quoted = '"' + std::string(name) + '"';
  if (present && version < since) return "unknown field " + quoted + " in version " + std::to_string(version);
  if (!present && version >= since) return "field " + quoted + " is missing";
  return {};
}

// Whether every field the version has is there, and no other; an error clause, empty when so.
std::string CheckFieldsOfVersion(const Fields& fields) {
  if (!fields.numbers[kVersionField]) return "field \"version\" is missing";
  const std::int64_t version = *fields.numbers[kVersionField];
  for (std::size_t i = 0; i < kNumericFields.size(); ++i) {
    const NumericField& field = kNumericFields[i];
    if (std::string error = CheckPresence(field.name, fields.numbers[i].has_value(), field.since, version);
        !error.empty()) {
      return error;
    }
  }
  for (const auto& [name, present, since] :
       {std::tuple{"startLocal", fields.startLocal.has_value(), kOldestJournalVersion},
        std::tuple{"format", fields.format.has_value(), kFormatVersion},
        std::tuple{"shootout", fields.shootout.has_value(), kFormatVersion}}) {
    if (std::string error = CheckPresence(name, present, since, version); !error.empty()) return error;
  }
  return {};
}

// Whether the period and the shoot-out are ones a match of format can have: the shoot-out begins
// with its period and goes when a period with a clock starts. An error clause, empty when they are.
std::string CheckAgainstFormat(Period period, const Shootout& shootout, const MatchFormat& format) {
  const std::string match = " for a " + format.Name() + " match";
  if (period > format.LastPeriod()) {
    return "field \"period\" is " + std::to_string(period) + ", outside 0 to " + std::to_string(format.LastPeriod()) +
           match;
  }
  if (shootout.begun && !format.HasPenalties()) return "field \"shootout\" is not null" + match;
  if (format.IsShootout(period) && !shootout.begun) return "field \"shootout\" is null in the shoot-out's period";
  if (shootout.begun && format.IsRunning(period) && !format.IsShootout(period)) {
    return "field \"shootout\" is not null in a period with a clock";
  }
  return {};
}

}  // namespace

std::string JournalText(const MatchState& match, const MatchFormat& format) {
  const std::array<std::int64_t, kNumericFields.size()> values{
      kJournalVersion, match.period, match.start, match.startUtcOffset / kTicksPerSecond,
      match.score1,    match.score2, match.additionalMinutes};
  std::string text = "{\n";
  for (std::size_t i = 0; i < kNumericFields.size(); ++i) {
    text += "  \"" + std::string(kNumericFields[i].name) + "\": " + std::to_string(values[i]) + ",\n";
    if (i == kVersionField) text += "  \"format\": \"" + format.Name() + "\",\n";
    if (i == kStartField) text += "  \"startLocal\": \"" + LocalText(match.start) + "\",\n";
  }
  text += "  \"shootout\": " + ShootoutText(match.shootout) + "\n}\n";
  return text;
}

JournalReading ReadJournalText(std::string_view text) {
  Fields fields;
  if (std::string error = ReadObject(text, fields); !error.empty()) return {std::nullopt, error};
  if (std::string error = CheckFieldsOfVersion(fields); !error.empty()) return {std::nullopt, error};
  const auto& n = fields.numbers;
  if (*fields.startLocal != LocalText(*n[kStartField])) {
    return {std::nullopt, "field \"startLocal\" does not match field \"start\""};
  }
  // Before the format was kept every match was a standard one, without a shoot-out.
  const MatchFormatParse parsed = MatchFormat::Parse(fields.format.value_or(std::string(MatchFormat::kStandardName)));
  if (!parsed.format) return {std::nullopt, "field \"format\" is not a match format"};
  const Shootout shootout = fields.shootout.value_or(Shootout{});
  const auto period = static_cast<Period>(*n[kPeriodField]);
  if (std::string error = CheckAgainstFormat(period, shootout, *parsed.format); !error.empty()) {
    return {std::nullopt, error};
  }
  // Every value has been checked against a range that fits its 32-bit field.
  MatchState match{period, *n[kStartField], static_cast<std::int32_t>(*n[4]), static_cast<std::int32_t>(*n[5]),
                   static_cast<std::int32_t>(*n[6])};
  match.startUtcOffset = n[kOffsetField].value_or(0) * kTicksPerSecond;
  match.shootout = shootout;
  return {match, {}, *n[kVersionField] >= kOffsetVersion, parsed.format->Name()};
}

}  // namespace velmarch
