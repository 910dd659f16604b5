// A match source and feed formatters that stand in for the dialog and the JSON layer in server tests.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "match_state_source.h"
#include "zq_web_server.h"

namespace velmarch::testing {

// Hands out the snapshot the test publishes and counts the reads.
class FakeMatchSource : public IMatchStateSource {
 public:
  MatchSnapshot GetMatchSnapshot() override {
    ++m_reads;
    std::lock_guard lock(m_mutex);
    return m_snapshot;
  }
  void Publish(const MatchState& state) {
    std::lock_guard lock(m_mutex);
    m_snapshot.state = state;
  }
  int Reads() const { return m_reads; }

 private:
  std::atomic<int> m_reads{0};
  std::mutex m_mutex;
  MatchSnapshot m_snapshot;
};

// A small JSON object of both scores, padded with `padding` spaces-worth of text when it is set.
inline SnapshotFormatter ScoresJson(const std::atomic<std::size_t>* padding = nullptr) {
  return [padding](const MatchSnapshot& snapshot) {
    std::string json = "{\"score1\":" + std::to_string(snapshot.state.score1) +
                       ",\"score2\":" + std::to_string(snapshot.state.score2);
    if (padding != nullptr && *padding > 0) json += ",\"pad\":\"" + std::string(*padding, 'x') + "\"";
    return json + "}";
  };
}

// The mixer's form: the object as the only element of an array.
inline SnapshotFormatter ScoresJsonArray() {
  return [](const MatchSnapshot& snapshot) { return "[" + ScoresJson()(snapshot) + "]"; };
}

inline constexpr char kOverlayPage[] = "<!doctype html><title>scorebug</title><p>\xc3\xa9</p>";

}  // namespace velmarch::testing
