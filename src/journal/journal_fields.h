// The journal's fields described once, in the order the journal writes them: each with its kind,
// the range of a whole number and the version it came with. The writer and the reader both go by it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "journal_format.h"
#include "match_format.h"
#include "match_state.h"

namespace velmarch::journal {

// The first versions that have the start's offset, the format and the shoot-out, the teams and
// the events, the coin toss with the period of the additional minutes, each period's end in the
// log of kick-offs, and the statistics.
inline constexpr int kOffsetVersion = 2;
inline constexpr int kFormatVersion = 3;
inline constexpr int kEventsVersion = 4;
inline constexpr int kTossVersion = 5;
inline constexpr int kPeriodLogVersion = 6;
inline constexpr int kStatisticsVersion = 7;
// From version 7: the line-ups and the officials.
inline constexpr int kLineupVersion = 7;

// The latest instant whose startLocal still has a four-digit year: 9999-12-31T23:59:59.999.
inline constexpr LocalTicks kLastWritableStart = 2'650'467'743'999'990'000;
// Every UTC offset in use lies within 18 hours of UTC.
inline constexpr std::int64_t kWidestOffsetSeconds = 18 * 3600;
// Far more ids than any match gives, and far from where counting on from one would overflow.
inline constexpr std::int64_t kHighestEventId = 999'999'999;

// What a field's value is.
enum class FieldKind {
  kWhole,     // a whole number from lowest to highest
  kText,      // a string without escapes
  kShootout,  // null, or the kicks in the order recorded, "1 scored"
  kTeams,     // null, or {"home": TEAM, "away": TEAM}
  kEvents,    // the events in the order recorded
  kKickOffs,  // each period's latest kick-off in the order played
  kStatistics,  // {"home": {COUNTER: n, ...}, "away": {...}}, every counter of kStatistics (from version 7)
  kLineups,   // {"home": LINEUP, "away": LINEUP}, each {"lineup", "bench", "captain", "goalkeeper"}
  kOfficials, // {"competition", "venue", "referee", "fourthOfficial", "assistants"}
};

// The values as the journal writes them: null before the shoot-out has begun, else its kicks on
// one line; null while no team is set up, else both as a teams file gives them, one member a line;
// the events one a line; the kick-offs one a line.
std::string ShootoutText(const Shootout& shootout);
std::string TeamsText(const MatchTeams& teams);
std::string EventsText(const MatchEvents& events);
std::string KickOffsText(const MatchEvents& events);
std::string StatisticsText(const MatchStatistics& statistics);
// The line-ups of both teams, one team a line, and the officials on one line, every member written.
std::string LineupsText(const MatchTeams& teams);
std::string OfficialsText(const MatchOfficials& officials);
// The instant as local ISO-8601 with milliseconds; empty outside 1601 to 9999.
std::string LocalText(LocalTicks instant);

// One field of the journal, and its value as the journal writes it for a match of a format.
struct Field {
  std::string_view name;
  FieldKind kind;
  int since;
  std::int64_t lowest;
  std::int64_t highest;
  std::string (*write)(const MatchState& match, const MatchFormat& format);
};

// The whole number's text.
inline std::string Whole(std::int64_t value) { return std::to_string(value); }

// The period is checked against the journal's own format once that is read.
inline constexpr std::array<Field, 19> kFields{{
    {"version", FieldKind::kWhole, kOldestJournalVersion, kOldestJournalVersion, kJournalVersion,
     [](const MatchState&, const MatchFormat&) { return Whole(kJournalVersion); }},
    {"format", FieldKind::kText, kFormatVersion, 0, 0,
     [](const MatchState&, const MatchFormat& format) { return '"' + format.Name() + '"'; }},
    {"period", FieldKind::kWhole, kOldestJournalVersion, 0, MatchFormat::kHighestPeriod,
     [](const MatchState& match, const MatchFormat&) { return Whole(match.period); }},
    {"start", FieldKind::kWhole, kOldestJournalVersion, 0, kLastWritableStart,
     [](const MatchState& match, const MatchFormat&) { return Whole(match.start); }},
    {"startLocal", FieldKind::kText, kOldestJournalVersion, 0, 0,
     [](const MatchState& match, const MatchFormat&) { return '"' + LocalText(match.start) + '"'; }},
    {"startUtcOffsetSeconds", FieldKind::kWhole, kOffsetVersion, -kWidestOffsetSeconds, kWidestOffsetSeconds,
     [](const MatchState& match, const MatchFormat&) { return Whole(match.startUtcOffset / kTicksPerSecond); }},
    {"score1", FieldKind::kWhole, kOldestJournalVersion, 0, kHighestScore,
     [](const MatchState& match, const MatchFormat&) { return Whole(match.score1); }},
    {"score2", FieldKind::kWhole, kOldestJournalVersion, 0, kHighestScore,
     [](const MatchState& match, const MatchFormat&) { return Whole(match.score2); }},
    {"additionalMinutes", FieldKind::kWhole, kOldestJournalVersion, 0, kHighestAdditionalMinutes,
     [](const MatchState& match, const MatchFormat&) { return Whole(match.additionalMinutes); }},
    {"additionalPeriod", FieldKind::kWhole, kTossVersion, 0, MatchFormat::kHighestPeriod,
     [](const MatchState& match, const MatchFormat&) { return Whole(match.additionalPeriod); }},
    {"shootout", FieldKind::kShootout, kFormatVersion, 0, 0,
     [](const MatchState& match, const MatchFormat&) { return ShootoutText(match.shootout); }},
    {"shootoutFirst", FieldKind::kWhole, kTossVersion, 0, 2,
     [](const MatchState& match, const MatchFormat&) { return Whole(match.shootout.tossed); }},
    {"teams", FieldKind::kTeams, kEventsVersion, 0, 0,
     [](const MatchState& match, const MatchFormat&) { return TeamsText(TeamsOf(match)); }},
    {"lastEventId", FieldKind::kWhole, kEventsVersion, 0, kHighestEventId,
     [](const MatchState& match, const MatchFormat&) { return Whole(EventsOf(match).lastId); }},
    {"events", FieldKind::kEvents, kEventsVersion, 0, 0,
     [](const MatchState& match, const MatchFormat&) { return EventsText(EventsOf(match)); }},
    {"kickOffs", FieldKind::kKickOffs, kEventsVersion, 0, 0,
     [](const MatchState& match, const MatchFormat&) { return KickOffsText(EventsOf(match)); }},
    {"statistics", FieldKind::kStatistics, kStatisticsVersion, 0, kHighestStatistic,
     [](const MatchState& match, const MatchFormat&) { return StatisticsText(match.statistics); }},
    {"lineups", FieldKind::kLineups, kLineupVersion, 0, 0,
     [](const MatchState& match, const MatchFormat&) { return LineupsText(TeamsOf(match)); }},
    {"match", FieldKind::kOfficials, kLineupVersion, 0, 0,
     [](const MatchState& match, const MatchFormat&) { return OfficialsText(TeamsOf(match).officials); }},
}};

// The place of the field called name in kFields; kFields.size() for none.
constexpr std::size_t FieldIndex(std::string_view name) {
  std::size_t i = 0;
  while (i < kFields.size() && kFields[i].name != name) ++i;
  return i;
}

// The members of a row of the period log, each a whole number in its range, or null where
// nullable says so, and the version it came with: a row has every member of its journal's version.
struct KickOffMember {
  std::string_view name;
  std::int64_t lowest;
  std::int64_t highest;
  int since = kEventsVersion;
  bool nullable = false;
};
inline constexpr std::array<KickOffMember, 8> kKickOffMembers{{
    {"period", 1, MatchFormat::kHighestPeriod},
    {"start", 0, kLastWritableStart},
    {"startUtcOffsetSeconds", -kWidestOffsetSeconds, kWidestOffsetSeconds},
    // Null while the period runs.
    {"end", 0, kLastWritableStart, kPeriodLogVersion, true},
    {"endUtcOffsetSeconds", -kWidestOffsetSeconds, kWidestOffsetSeconds, kPeriodLogVersion},
    {"score1", 0, kHighestScore, kPeriodLogVersion},
    {"score2", 0, kHighestScore, kPeriodLogVersion},
    {"additionalMinutes", 0, kHighestAdditionalMinutes, kPeriodLogVersion},
}};

}  // namespace velmarch::journal
