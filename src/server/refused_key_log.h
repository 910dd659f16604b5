// The count of control requests refused for their key, reported at most once a minute with each
// client's address and never with the key, so that guessing shows without flooding the output.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace velmarch {

class RefusedKeyLog {
 public:
  using Clock = std::chrono::steady_clock;
  // Takes one line of the report; by default it goes to standard error.
  using Reporter = std::function<void(const std::string& line)>;

  explicit RefusedKeyLog(Reporter reporter = {});

  // Counts one refusal from peer at now; reports what has been counted when no report went out in
  // the last minute.
  void Refused(std::string_view peer, Clock::time_point now);
  // Reports what has been counted when a minute has passed since the last report; for a timer, so
  // that the last refusals of a burst are reported too.
  void Flush(Clock::time_point now);

  // The least time between two reports.
  static constexpr std::chrono::minutes kInterval{1};
  // Addresses counted apart; refusals from further ones are counted together.
  static constexpr std::size_t kMaxPeers = 64;

 private:
  void Report(Clock::time_point now);

  Reporter m_reporter;
  std::map<std::string, std::uint64_t, std::less<>> m_counts;
  std::uint64_t m_otherPeers = 0;
  std::optional<Clock::time_point> m_lastReport;
};

}  // namespace velmarch
