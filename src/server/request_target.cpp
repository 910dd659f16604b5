/*
 * Cuts request targets as plain text; the views QueryOf returns point into the caller's string and
 * must not outlive it.
 */
#include "request_target.h"

namespace velmarch {

std::string NormalisedPath(std::string_view target) {
  target = target.substr(0, target.find_first_of("?#"));
  std::string path;
  path.reserve(target.size());
  for (const char c : target) {
    // Drops a slash that follows one already kept: "//control//x?q" gives "/control/x".
    if (c == '/' && !path.empty() && path.back() == '/') continue;
    path += c;
  }
  return path;
}

std::string_view QueryOf(std::string_view target) {
  const std::size_t question = target.find('?');
  if (question == std::string_view::npos) return {};
  const std::string_view rest = target.substr(question + 1);
  return rest.substr(0, rest.find('#'));
}

bool QueryHas(std::string_view query, std::string_view name, std::string_view value) {
  while (!query.empty()) {
    const std::size_t end = query.find('&');
    const std::string_view parameter = query.substr(0, end);
    // The exact length keeps the index below in range and stops name and value overlapping:
    // "heartbeat=1" needs 9 + 1 + 1 = 11 characters, so "heartbeat=10" fails.
    if (parameter.size() == name.size() + 1 + value.size() && parameter.starts_with(name) &&
        parameter[name.size()] == '=' && parameter.ends_with(value)) {
      return true;
    }
    if (end == std::string_view::npos) break;
    query.remove_prefix(end + 1);
  }
  return false;
}

}  // namespace velmarch
