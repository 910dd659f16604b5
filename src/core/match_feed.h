// The match as JSON for graphics systems and video mixers, and the broadcast minute ("45+2'").
#pragma once

#include <optional>
#include <string>

#include "match_format.h"
#include "match_state_source.h"
#include "shootout.h"

namespace velmarch {

// An instant as local ISO-8601 with milliseconds and no zone, "2026-05-16T15:02:07.300"; none when
// its date has no four-digit year.
std::optional<std::string> LocalInstantText(LocalTicks instant);

// The same with the UTC offset it is composed in, "2026-10-25T02:00:00.108+01:00", which names one
// instant even in the hour a daylight-saving change repeats; none as above.
std::optional<std::string> OffsetInstantText(LocalTicks instant, LocalTicks utcOffset);

// One compact UTF-8 JSON object, its fields always present and in this order:
//   "schema"            2; raised when a field changes meaning or goes away. Schema 2 added the
//                       members from "periodName" on, which a reader of schema 1 may ignore;
//                       members added later are added the same way, at the end before "events"
//   "period"            0 no period, then the format's periods from 1 (the period box's index)
//   "running"           true while a period runs (period != 0)
//   "score1", "score2"  the two scores
//   "matchSeconds"      third number of the state report: whole seconds, held at the end minute
//   "overtimeSeconds"   fourth number of the state report: whole seconds beyond the end minute
//   "additionalMinutes" the additional minutes last announced
//   "clock"             the clock face the dialog shows at "now": "12:34.6", "-00:10.0",
//                       "45:00 + 01:23.4", "---" with no period, "Pens 4-3" in the shoot-out
//   "broadcast"         BroadcastMinute below: "13'", "45+2'", "" with no period
//   "start"             the period's start instant, local "2026-05-16T15:02:07.300"; null with no period
//   "now"               the instant the snapshot was read at, same form; while a period runs, in
//                       the UTC offset of its start, so that now - start is the time that passed
//   "elapsedMs"         now - start in whole milliseconds (negative before the start); null with no period
//   "startMinute"       the minute the period's clock begins at (0 or 45); null with no period
//   "endMinute"         the minute its regular time ends at (45 or 90); null with no period; the
//                       shoot-out has both at the last period's end minute
//   "startWithOffset"   "start" with its UTC offset, "2026-05-16T15:02:07.300+02:00"; null with no period
//   "nowWithOffset"     "now" with its UTC offset, same form
//   "periodName"        the period box's entry, "Time 1", "Extra 2", "Penalties"; "" with no period
//   "format"            FormatJson of the active format
//   "shootout"          ShootoutJson of the match's shoot-out
//   "teams"             TeamsJson of the match's teams: null until set up
//   "lineups", "match"  LineupsJson (lineup_feed.h): each team's line-up, bench, captain, goalkeeper
//                       and who is on the pitch now; OfficialsJson: the competition, venue and officials
//   "scoreText"         ScoreText below, "2 - 1"
//   "short1", "short2"  each team's short name, "" when not set up
//   "additionalShown"   AdditionalShown of the match: the additional minutes while the period they
//                       were announced in runs, 0 at a break and in later periods; what graphics show
//   "phase", "break", "finish"  AppendPhaseMembers (phase_feed.h): the phase of the match, the
//                       break's next period and countdown, how a finished match was decided
//   "statistics"        StatisticsJson of the match's counters: {"home": {"shots": n, ...}, "away": {...}}
//   "events"            EventsJson of the match's events, in the order recorded; always the last
// A graphics system runs the clock itself between snapshots from the last three: the face's
// milliseconds are elapsedMs, or elapsedMs + 1 when elapsedMs is negative (the face rounds toward
// the start), then the face's own steps give the text. An instant whose date has no four-digit
// year is written as null.
std::string MatchJson(const MatchSnapshot& snapshot);

// The format as {"name": "2x40+2x10+pen", "periods": [{"name": "Time 1", "short": "1st",
// "startMinute": 0, "endMinute": 40}, ...], "penalties": true}.
std::string FormatJson(const MatchFormat& format);

// null before the shoot-out has begun, then {"kicks1": ["scored", "missed", ...], "kicks2": [...], "goals1": n,
// "goals2": n, "next": 1 or 2, "decided": bool, "winner": 0, 1 or 2, "first": 1, 2 or null}; "first"
// is who kicks first (FirstKicker), null before the coin toss is set and before any kick.
std::string ShootoutJson(const Shootout& shootout);

// The same object without "events", which an event stream sends one at a time rather than with every
// publication.
std::string MatchStreamJson(const MatchSnapshot& snapshot);

// The score as a person reads it: "2 - 1".
std::string ScoreText(const MatchState& state);

// The same object as MatchJson with flat columns a title can bind ("name1", "colour1",
// "textColour1", each counter of kStatistics, "shots1", "corners1", the same for team 2, "latestGoal", the caption of the latest goal or "",
// "phaseLine", the desk's line ("Half-time: 14:32 to Time 2", "Full time" or ""), and
// "breakCountdown", "14:32" at a break with an end, else ""), as the only element of an array, the
// form video mixers' data sources read.
std::string VmixJson(const MatchSnapshot& snapshot);

// The football minute from the clock face's own rounding, so the two never disagree at a boundary:
// the minute of play is the one that has started (00:00.0-00:59.9 is "1'", 12:34.6 is "13'")
// except that the face's end minute itself, 45:00.0 or 90:00.0, is still "45'" or "90'";
// in overtime the end minute plus the started overtime minute ("45:00 + 00:00.0" to
// "45:00 + 00:59.9" is "45+1'", "90:00 + 02:00.0" is "90+3'"); while the period's start
// instant lies ahead (the face below its start minute) the period's start minute, "0'" or "45'";
// "" with no period; during the shoot-out the last period's end minute, "120'".
std::string BroadcastMinute(const MatchSnapshot& snapshot);

}  // namespace velmarch
