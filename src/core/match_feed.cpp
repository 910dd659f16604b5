#include "match_feed.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>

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

// Appends an instant as local ISO-8601 with milliseconds and no zone, or null when its date has
// no four-digit year.
void AppendInstant(std::string& out, LocalTicks instant) {
  const std::optional<CalendarFields> fields = SplitLocalTicks(instant);
  if (!fields || fields->year > 9999) {
    out += "null";
    return;
  }
  // Room for every value a 16-bit field can hold, though a split instant never needs it.
  char text[48];
  std::snprintf(text, sizeof text, "\"%04u-%02u-%02uT%02u:%02u:%02u.%03u\"", unsigned{fields->year},
                unsigned{fields->month}, unsigned{fields->day}, unsigned{fields->hour}, unsigned{fields->minute},
                unsigned{fields->second}, unsigned{fields->milliseconds});
  out += text;
}

// now - start in milliseconds to the nearest, a half going down (toward the earlier instant), so
// that a negative span rounds the same way as a positive one; exact for instants on whole
// milliseconds.
std::int64_t ElapsedMilliseconds(LocalTicks start, LocalTicks now) {
  const std::int64_t shifted = now - start + kTicksPerMillisecond / 2 - 1;
  const std::int64_t quotient = shifted / kTicksPerMillisecond;
  return shifted % kTicksPerMillisecond < 0 ? quotient - 1 : quotient;
}

// The third and fourth numbers of the state report, taken from its text so the feed never
// disagrees with /state.
std::pair<std::string_view, std::string_view> MatchAndOvertimeSeconds(std::string_view report) {
  std::string_view numbers[5];
  for (std::string_view& number : numbers) {
    const std::size_t space = report.find(' ');
    number = report.substr(0, space);
    report.remove_prefix(space == std::string_view::npos ? report.size() : space + 1);
  }
  return {numbers[2], numbers[3]};
}

// Reads the whole number at the front of text and drops it from text.
std::int64_t TakeNumber(std::wstring_view& text) {
  std::int64_t value = 0;
  while (!text.empty() && text.front() >= L'0' && text.front() <= L'9') {
    value = value * 10 + (text.front() - L'0');
    text.remove_prefix(1);
  }
  return value;
}

// Appends one "name": prefix, with the comma before every field but the first.
void AppendName(std::string& out, std::string_view name) {
  out += out.size() > 1 ? ",\"" : "\"";
  out += name;
  out += "\":";
}

}  // namespace

std::string BroadcastMinute(const MatchSnapshot& snapshot) {
  const MatchState& state = snapshot.state;
  if (state.period == 0) return "";
  const PeriodSpec& spec = PeriodRow(state.period);
  const std::wstring text = ClockText(state.period, state.start, snapshot.now);
  std::wstring_view face = text;

  std::string minute;
  if (const std::size_t plus = face.find(L" + "); plus != std::wstring_view::npos) {
    face.remove_prefix(plus + 3);
    AppendNumber(minute, spec.endMinute);
    minute += '+';
    AppendNumber(minute, TakeNumber(face) + 1);
  } else {
    const bool negative = face.front() == L'-';
    if (negative) face.remove_prefix(1);
    const std::int64_t faceMinutes = TakeNumber(face);
    // A face below the start minute means the period has not kicked off yet.
    const bool beforeStart = negative || faceMinutes < spec.startMinute;
    // Only the face at exactly the end minute reaches endMinute whole minutes; it is still that minute.
    AppendNumber(minute, beforeStart ? spec.startMinute : std::min<std::int64_t>(faceMinutes + 1, spec.endMinute));
  }
  return minute + '\'';
}

std::string MatchJson(const MatchSnapshot& snapshot) {
  const MatchState& state = snapshot.state;
  const bool running = state.period != 0;
  const std::string report = StateText(state, snapshot.now);
  const auto [matchSeconds, overtimeSeconds] = MatchAndOvertimeSeconds(report);

  std::string json = "{";
  AppendName(json, "schema");
  json += '1';
  AppendName(json, "period");
  AppendNumber(json, state.period);
  AppendName(json, "running");
  json += running ? "true" : "false";
  AppendName(json, "score1");
  AppendNumber(json, state.score1);
  AppendName(json, "score2");
  AppendNumber(json, state.score2);
  AppendName(json, "matchSeconds");
  json += matchSeconds;
  AppendName(json, "overtimeSeconds");
  json += overtimeSeconds;
  AppendName(json, "additionalMinutes");
  AppendNumber(json, state.additionalMinutes);
  AppendName(json, "clock");
  AppendJsonString(json, ToUtf8(ClockText(state.period, state.start, snapshot.now)));
  AppendName(json, "broadcast");
  AppendJsonString(json, BroadcastMinute(snapshot));
  AppendName(json, "start");
  if (running) {
    AppendInstant(json, state.start);
  } else {
    json += "null";
  }
  AppendName(json, "now");
  AppendInstant(json, snapshot.now);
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
  json += '}';
  return json;
}

std::string VmixJson(const MatchSnapshot& snapshot) { return '[' + MatchJson(snapshot) + ']'; }

}  // namespace velmarch
