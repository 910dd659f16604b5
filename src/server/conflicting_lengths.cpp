/*
 * Scans the raw bytes of a request's head for Content-Length headers that disagree, and builds the
 * 400 reply for that case. The scan takes one line at a time off the front of its view: the first
 * must pass as a request line, later ones are matched by header name, and the blank line delivers
 * the verdict. Nothing is kept between calls, so a head that arrives in pieces must be passed
 * again from its first byte.
 */
#include "conflicting_lengths.h"

#include <optional>

#include "http_date.h"

namespace velmarch {
namespace {

// The text without the spaces and tabs around it.
std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// Whether the names are equal, letters compared without their case.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Whether the line reads "METHOD target HTTP/x.y", as the first line of every request does.
bool IsRequestLine(std::string_view line) {
  const auto space = line.find(' ');
  if (space == 0 || space == std::string_view::npos) return false;
  for (const char c : line.substr(0, space)) {
    if (c < 'A' || c > 'Z') return false;
  }
  // The last space must differ from the first: "GET / HTTP/1.1" has them at 3 and 5, while "GET
  // HTTP/1.1" has one and fails.
  const auto version = line.rfind(' ');
  return version > space && line.substr(version + 1).starts_with("HTTP/");
}

}  // namespace

bool HasConflictingLengths(std::string_view bytes) {
  bool first = true;
  std::optional<std::string_view> length;
  bool conflict = false;
  while (true) {
    const auto end = bytes.find('\n');
    // The head is not all in yet.
    if (end == std::string_view::npos) return false;
    std::string_view line = bytes.substr(0, end);
    bytes.remove_prefix(end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (first) {
      if (!IsRequestLine(line)) return false;
      first = false;
      continue;
    }
    // The blank line ends the head, so body bytes after it are never read as headers.
    if (line.empty()) return conflict;
    const auto colon = line.find(':');
    if (colon == std::string_view::npos || !SameName(line.substr(0, colon), "Content-Length")) continue;
    const std::string_view value = Trimmed(line.substr(colon + 1));
    // Values are compared as text, so "5" and "05" conflict while a repeated "5" does not; once
    // set, the flag stays, as with 5, 6, 6.
    if (length && *length != value) conflict = true;
    length = value;
  }
}

std::string ConflictingLengthsReply() {
  static constexpr std::string_view kPage =
      "<HTML><HEAD>\n<TITLE>400 Bad Request</TITLE>\n</HEAD><BODY>\n<H1>Bad Request</H1>\n</BODY></HTML>\n";
  thread_local HttpDateClock clock;
  return "HTTP/1.1 400 Bad Request\r\nContent-Type: text/html\r\nConnection: close\r\nDate: " + std::string(clock.Now()) +
         "\r\nContent-Length: " + std::to_string(kPage.size()) + "\r\n\r\n" + std::string(kPage);
}

}  // namespace velmarch
