/*
 * Tallies refusals by peer and hands them to the reporter as lines. Each refusal is counted before
 * it tries a flush, so the first is reported at once and those soon after it gather for a later
 * report.
 */
#include "refused_key_log.h"

#include <cstdio>

namespace velmarch {
namespace {

// One line of the report.
std::string ReportLine(std::uint64_t count, std::string_view from) {
  return "Control API: " + std::to_string(count) + (count == 1 ? " request" : " requests") +
         " with a missing or wrong key from " + std::string(from) + ".";
}

}  // namespace

RefusedKeyLog::RefusedKeyLog(Reporter reporter) : m_reporter(std::move(reporter)) {
  if (!m_reporter) m_reporter = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
}

void RefusedKeyLog::Refused(std::string_view peer, Clock::time_point now) {
  const auto counted = m_counts.find(peer);
  if (counted != m_counts.end()) {
    ++counted->second;
  } else if (m_counts.size() < kMaxPeers) {
    m_counts.emplace(std::string(peer), 1);
  } else {
    ++m_otherPeers;
  }
  Flush(now);
}

void RefusedKeyLog::Flush(Clock::time_point now) {
  // With nothing counted, m_lastReport stays as it is, so a quiet spell does not delay the next
  // refusal's report.
  if (m_counts.empty() && m_otherPeers == 0) return;
  if (m_lastReport && now - *m_lastReport < kInterval) return;
  Report(now);
}

void RefusedKeyLog::Report(Clock::time_point now) {
  for (const auto& [peer, count] : m_counts) m_reporter(ReportLine(count, peer));
  if (m_otherPeers > 0) m_reporter(ReportLine(m_otherPeers, "other addresses"));
  // Emptying the map also frees its places for other addresses in the next interval.
  m_counts.clear();
  m_otherPeers = 0;
  m_lastReport = now;
}

}  // namespace velmarch
