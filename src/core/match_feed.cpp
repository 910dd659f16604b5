#include "match_feed.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>

#include "match_clock.h"

namespace velmarch {
namespace {

// Appends text as a JSON string: quotes, backslashes and control characters escaped, the rest
// (valid UTF-8) copied as it is.
void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[7];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

// Encodes a wide string (one code point per wchar_t) as UTF-8; what is no Unicode scalar value
// becomes U+FFFD so the result is always valid UTF-8.
std::string ToUtf8(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  for (const wchar_t wide : text) {
    auto code = static_cast<std::uint32_t>(wide);
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | code >> 6);
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | code >> 12);
      out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | code >> 18);
      out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return out;
}

// Appends a whole number in decimal.
void AppendNumber(std::string& out, std::int64_t value) {
  char digits[20];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// Appends a whole number in decimal, or null when there is none.
void AppendNumberOrNull(std::string& out, std::optional<std::int64_t> value) {
  if (value) {
    AppendNumber(out, *value);
  } else {
    out += "null";
  }
}

// Appends an instant's text quoted, or null when it has none.
void AppendInstant(std::string& out, const std::optional<std::string>& text) {
  out += text ? '"' + *text + '"' : "null";
}

// now - start in milliseconds to the nearest, a half going down (toward the earlier instant), so
// that a negative span rounds the same way as a positive one; exact for instants on whole
// milliseconds.
std::int64_t ElapsedMilliseconds(LocalTicks start, LocalTicks now) {
  const std::int64_t shifted = now - start + kTicksPerMillisecond / 2 - 1;
  const std::int64_t quotient = shifted / kTicksPerMillisecond;
  return shifted % kTicksPerMillisecond < 0 ? quotient - 1 : quotient;
}

// Appends one "name": prefix, with the comma before every field but the first.
void AppendName(std::string& out, std::string_view name) {
  out += out.size() > 1 ? ",\"" : "\"";
  out += name;
  out += "\":";
}

// FormatJson of the active format, made once per thread and format: every feed reply carries it,
// and the format is set once at start.
const std::string& ActiveFormatJson() {
  thread_local std::string name;
  thread_local std::string json;
  if (json.empty() || name != ActiveFormat().Name()) {
    name = ActiveFormat().Name();
    json = FormatJson(ActiveFormat());
  }
  return json;
}

}  // namespace

std::optional<std::string> LocalInstantText(LocalTicks instant) {
  const std::optional<CalendarFields> fields = SplitLocalTicks(instant);
  if (!fields || fields->year > 9999) return std::nullopt;
  // Room for every value a 16-bit field can hold, though a split instant never needs it.
  char text[48];
  std::snprintf(text, sizeof text, "%04u-%02u-%02uT%02u:%02u:%02u.%03u", unsigned{fields->year},
                unsigned{fields->month}, unsigned{fields->day}, unsigned{fields->hour}, unsigned{fields->minute},
                unsigned{fields->second}, unsigned{fields->milliseconds});
  return text;
}

std::optional<std::string> OffsetInstantText(LocalTicks instant, LocalTicks utcOffset) {
  const std::optional<std::string> text = LocalInstantText(instant);
  if (!text) return std::nullopt;
  // Offsets of today's zones are whole minutes; RFC 3339 has no place for seconds.
  const LocalTicks minutes = (utcOffset < 0 ? -utcOffset : utcOffset) / (60 * kTicksPerSecond);
  char offset[24];
  std::snprintf(offset, sizeof offset, "%c%02lld:%02lld", utcOffset < 0 ? '-' : '+',
                static_cast<long long>(minutes / 60), static_cast<long long>(minutes % 60));
  return *text + offset;
}

std::string BroadcastMinute(const MatchSnapshot& snapshot) {
  const MatchState& state = snapshot.state;
  if (state.period == 0) return "";
  std::string minute;
  const PeriodSpec& spec = PeriodRow(state.period);
  if (IsShootoutPeriod(state.period)) {
    AppendNumber(minute, spec.endMinute);
    return minute + '\'';
  }
  const ClockFace face = ComputeClockFace(state.period, state.start, snapshot.now);
  const std::int64_t faceMinutes = face.tenths / 600;
  if (face.overtime) {
    AppendNumber(minute, spec.endMinute);
    minute += '+';
    AppendNumber(minute, faceMinutes + 1);
  } else if (face.negative || faceMinutes < spec.startMinute) {
    // A face below the start minute means the period has not kicked off yet.
    AppendNumber(minute, spec.startMinute);
  } else {
    // Only the face at exactly the end minute reaches endMinute whole minutes; it is still that minute.
    AppendNumber(minute, std::min<std::int64_t>(faceMinutes + 1, spec.endMinute));
  }
  return minute + '\'';
}

std::string MatchJson(const MatchSnapshot& snapshot) {
  const MatchState& state = snapshot.state;
  const bool running = state.period != 0;
  const ReportSeconds seconds = ComputeReportSeconds(state, snapshot.now);

  std::string json = "{";
  AppendName(json, "schema");
  json += '2';
  AppendName(json, "period");
  AppendNumber(json, state.period);
  AppendName(json, "running");
  json += running ? "true" : "false";
  AppendName(json, "score1");
  AppendNumber(json, state.score1);
  AppendName(json, "score2");
  AppendNumber(json, state.score2);
  AppendName(json, "matchSeconds");
  AppendNumber(json, seconds.match);
  AppendName(json, "overtimeSeconds");
  AppendNumber(json, seconds.overtime);
  AppendName(json, "additionalMinutes");
  AppendNumber(json, state.additionalMinutes);
  AppendName(json, "clock");
  AppendJsonString(json, ToUtf8(FaceText(state, snapshot.now)));
  AppendName(json, "broadcast");
  AppendJsonString(json, BroadcastMinute(snapshot));
  AppendName(json, "start");
  AppendInstant(json, running ? LocalInstantText(state.start) : std::nullopt);
  AppendName(json, "now");
  AppendInstant(json, LocalInstantText(snapshot.now));
  std::optional<std::int64_t> elapsedMs, startMinute, endMinute;
  if (running) {
    elapsedMs = ElapsedMilliseconds(state.start, snapshot.now);
    startMinute = PeriodRow(state.period).startMinute;
    endMinute = PeriodRow(state.period).endMinute;
  }
  AppendName(json, "elapsedMs");
  AppendNumberOrNull(json, elapsedMs);
  AppendName(json, "startMinute");
  AppendNumberOrNull(json, startMinute);
  AppendName(json, "endMinute");
  AppendNumberOrNull(json, endMinute);
  AppendName(json, "startWithOffset");
  AppendInstant(json, running ? OffsetInstantText(state.start, state.startUtcOffset) : std::nullopt);
  AppendName(json, "nowWithOffset");
  AppendInstant(json, OffsetInstantText(snapshot.now, snapshot.nowUtcOffset));
  AppendName(json, "periodName");
  AppendJsonString(json, running ? ActiveFormat().EntryName(state.period) : std::string());
  AppendName(json, "format");
  json += ActiveFormatJson();
  AppendName(json, "shootout");
  json += ShootoutJson(state.shootout);
  json += '}';
  return json;
}

std::string FormatJson(const MatchFormat& format) {
  std::string json = "{";
  AppendName(json, "name");
  AppendJsonString(json, format.Name());
  AppendName(json, "periods");
  json += '[';
  for (const FormatPeriod& period : format.Periods()) {
    if (json.back() != '[') json += ',';
    std::string row = "{";
    AppendName(row, "name");
    AppendJsonString(row, period.name);
    AppendName(row, "short");
    AppendJsonString(row, period.shortName);
    AppendName(row, "startMinute");
    AppendNumber(row, period.spec.startMinute);
    AppendName(row, "endMinute");
    AppendNumber(row, period.spec.endMinute);
    json += row + '}';
  }
  json += ']';
  AppendName(json, "penalties");
  json += format.HasPenalties() ? "true" : "false";
  return json + '}';
}

std::string ShootoutJson(const Shootout& shootout) {
  if (!shootout.begun) return "null";
  const ShootoutStanding standing = StandingOf(shootout);
  std::string json = "{";
  for (const int team : {1, 2}) {
    AppendName(json, team == 1 ? "kicks1" : "kicks2");
    json += '[';
    for (const Kick& kick : shootout.kicks) {
      if (kick.team != team) continue;
      if (json.back() != '[') json += ',';
      AppendJsonString(json, KickResultName(kick.result));
    }
    json += ']';
  }
  AppendName(json, "goals1");
  AppendNumber(json, standing.goals1);
  AppendName(json, "goals2");
  AppendNumber(json, standing.goals2);
  AppendName(json, "next");
  AppendNumber(json, standing.next);
  AppendName(json, "decided");
  json += standing.decided ? "true" : "false";
  AppendName(json, "winner");
  AppendNumber(json, standing.winner);
  return json + '}';
}

std::string VmixJson(const MatchSnapshot& snapshot) { return '[' + MatchJson(snapshot) + ']'; }

}  // namespace velmarch
