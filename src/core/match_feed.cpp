#include "match_feed.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>

#include "event_feed.h"
#include "json_writing.h"
#include "lineup_feed.h"
#include "match_clock.h"
#include "match_phase.h"
#include "phase_feed.h"

namespace velmarch {
namespace {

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

namespace {

// The match document's members, without its closing brace; the events list only where asked for.
// Written by hand, not through nlohmann-json: every feed reply, stream event and broker message
// carries it, and bench/core_bench.cpp measures BM_MatchJson at about a quarter of the time of the
// same document built and dumped by the library (BM_MatchJsonThroughLibrary).
std::string MatchMembers(const MatchSnapshot& snapshot, bool withEvents) {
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
  AppendJsonString(json, FaceText(state, snapshot.now));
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
  const MatchTeams& teams = TeamsOf(state);
  AppendName(json, "teams");
  json += TeamsJson(teams);
  AppendName(json, "lineups");
  json += LineupsJson(teams, EventsOf(state));
  AppendName(json, "match");
  json += OfficialsJson(teams.officials);
  AppendName(json, "scoreText");
  AppendJsonString(json, ScoreText(state));
  AppendName(json, "short1");
  AppendJsonString(json, teams.Team(1).shortName);
  AppendName(json, "short2");
  AppendJsonString(json, teams.Team(2).shortName);
  AppendName(json, "additionalShown");
  AppendNumber(json, AdditionalShown(state));
  AppendPhaseMembers(json, snapshot);
  AppendName(json, "statistics");
  json += StatisticsJson(state.statistics);
  if (withEvents) {
    AppendName(json, "events");
    json += EventsJson(EventsOf(state));
  }
  return json;
}

// The caption of the match's latest goal; "" without one.
std::string LatestGoalText(const MatchEvents& events) {
  for (auto event = events.events.rbegin(); event != events.events.rend(); ++event) {
    if (event->type == EventType::kGoal) return EventCaption(*event);
  }
  return {};
}

}  // namespace

std::string ScoreText(const MatchState& state) {
  return std::to_string(state.score1) + " - " + std::to_string(state.score2);
}

std::string MatchJson(const MatchSnapshot& snapshot) { return MatchMembers(snapshot, true) + '}'; }

std::string MatchStreamJson(const MatchSnapshot& snapshot) { return MatchMembers(snapshot, false) + '}'; }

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
  AppendName(json, "first");
  const int first = FirstKicker(shootout);
  AppendNumberOrNull(json, first == 0 ? std::nullopt : std::optional<std::int64_t>(first));
  return json + '}';
}

std::string VmixJson(const MatchSnapshot& snapshot) {
  std::string json = MatchMembers(snapshot, true);
  const MatchTeams& teams = TeamsOf(snapshot.state);
  for (const int team : {1, 2}) {
    const TeamSetup& setup = teams.Team(team);
    const std::string number = std::to_string(team);
    AppendName(json, "name" + number);
    AppendJsonString(json, setup.name);
    AppendName(json, "colour" + number);
    AppendJsonString(json, setup.colour);
    AppendName(json, "textColour" + number);
    AppendJsonString(json, setup.textColour);
    for (std::size_t i = 0; i < kStatistics.size(); ++i) {
      AppendName(json, std::string(kStatistics[i].name) + number);
      AppendNumber(json, snapshot.state.statistics.Value(team, i));
    }
  }
  AppendName(json, "latestGoal");
  AppendJsonString(json, LatestGoalText(EventsOf(snapshot.state)));
  const MatchPhase phase = PhaseOf(snapshot.state);
  AppendName(json, "phaseLine");
  AppendJsonString(json, PhaseLine(phase, UtcNow(snapshot)));
  AppendName(json, "breakCountdown");
  AppendJsonString(json, phase.phase == Phase::kBreak && phase.endsAt
                             ? CountdownText(BreakRemainingMs(phase, UtcNow(snapshot)))
                             : std::string());
  return '[' + json + "}]";
}

}  // namespace velmarch
