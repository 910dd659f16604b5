#include "match_report.h"

#include <array>
#include <string_view>

#include "event_feed.h"
#include "match_feed.h"
#include "match_clock.h"
#include "match_format.h"
#include "match_result.h"
#include "played_periods.h"
#include "report_escaping.h"
#include "report_statistics.h"
#include "report_lineups.h"

namespace velmarch {
namespace {

// What every section of the report reads.
struct ReportInput {
  const MatchSnapshot& snapshot;
  const MatchTeams& teams;
  const std::vector<PlayedPeriod>& played;
};

// An instant as the report shows it, with its UTC offset, which tells the two runs of the hour a
// clock goes back in apart: "2026-10-25 02:58:35 +02:00".
std::string InstantText(LocalTicks instant, LocalTicks utcOffset) {
  const std::string text = OffsetInstantText(instant, utcOffset).value_or("");
  // "2026-10-25T02:58:35.000+02:00": the date, the time to the second and the offset.
  if (text.size() < 29) return text;
  return text.substr(0, 10) + " " + text.substr(11, 8) + " " + text.substr(text.size() - 6);
}

// The date for people: "Saturday 16 May 2026"; "" for an instant without calendar fields.
std::string DateText(LocalTicks instant) {
  static constexpr std::array<std::string_view, 7> kDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                            "Thursday", "Friday", "Saturday"};
  static constexpr std::array<std::string_view, 12> kMonths = {"January", "February", "March",     "April",
                                                               "May",     "June",     "July",      "August",
                                                               "September", "October", "November", "December"};
  const std::optional<CalendarFields> fields = SplitLocalTicks(instant);
  if (!fields) return {};
  return std::string(kDays.at(fields->dayOfWeek)) + " " + std::to_string(fields->day) + " " +
         std::string(kMonths.at(fields->month - 1u)) + " " + std::to_string(fields->year);
}

// A table with a header row of columns and the rows given (each already markup), or none.
std::string Table(std::string_view columns, const std::string& rows) {
  return "<table><thead><tr>" + std::string(columns) + "</tr></thead><tbody>\n" + rows + "</tbody></table>\n";
}

// One row of cells, each text escaped.
std::string Row(std::initializer_list<std::string_view> cells) {
  std::string row = "<tr>";
  for (const std::string_view cell : cells) row += "<td>" + HtmlText(cell) + "</td>";
  return row + "</tr>\n";
}

// A section with its heading and body.
std::string Section(std::string_view id, std::string_view heading, const std::string& body) {
  return "<section id=\"" + std::string(id) + "\"><h2>" + std::string(heading) + "</h2>\n" + body + "</section>\n";
}

// "1 - 0".
std::string ScoreText(const Score& score) {
  return std::to_string(score.first) + " - " + std::to_string(score.second);
}

// The match's date (its first kick-off's, else the day the report is made) and format.
std::string DetailsSection(const ReportInput& in) {
  const LocalTicks day = in.played.empty() ? in.snapshot.now : in.played.front().kickOff;
  return "<p class=\"details\">" + HtmlText(DateText(day)) + " &middot; Format " +
         HtmlText(ActiveFormat().Name()) + "</p>\n";
}

// The scores at half-time, full time and after extra time, as far as those periods have ended,
// and the shoot-out's.
std::string ScoresSection(const ReportInput& in) {
  const MatchFormat& format = ActiveFormat();
  const Period regular = format.RegularPeriods();
  std::string rows;
  const auto add = [&](std::string_view label, Period period) {
    if (const std::optional<Score> score = ScoreAtEndOf(in.played, period)) rows += Row({label, ScoreText(*score)});
  };
  // Halves, or quarters two to a half; an odd number of periods has no half-time.
  if (regular % 2 == 0) add("Half-time", regular / 2);
  add("Full time", regular);
  if (format.HasExtraTime()) add("After extra time", regular + MatchFormat::kExtraPeriods);
  const Shootout& shootout = in.snapshot.state.shootout;
  if (shootout.begun) {
    const ShootoutStanding standing = StandingOf(shootout);
    rows += Row({standing.decided ? "Penalties" : "Penalties so far",
                 ScoreText({standing.goals1, standing.goals2})});
  }
  return Section("scores", "Scores",
                 rows.empty() ? "<p>No period has ended yet.</p>\n" : Table("<th></th><th>Score</th>", rows));
}

// Each period played with its kick-off, its end and the additional minutes announced in it.
// The time an ended period was played beyond its regular time, in whole minutes and seconds
// ("3:12"): from its kick-off to its end in UTC, so that a clock set back in between counts right.
// Nothing for a period without an end or a clock, or one ended within its time.
std::string PlayedBeyond(const PlayedPeriod& row) {
  if (!row.end || IsShootoutPeriod(row.period)) return "";
  const PeriodSpec& spec = ActiveFormat().Row(row.period);
  const LocalTicks played = (*row.end - row.endUtcOffset) - (row.kickOff - row.kickOffUtcOffset);
  const LocalTicks beyond = played - LocalTicks{spec.endMinute - spec.startMinute} * 60 * kTicksPerSecond;
  if (beyond < kTicksPerSecond) return "";
  const LocalTicks seconds = beyond / kTicksPerSecond;
  const LocalTicks second = seconds % 60;
  return std::to_string(seconds / 60) + (second < 10 ? ":0" : ":") + std::to_string(second);
}

// The additional time of a period: the minutes announced in it and what was played beyond its
// regular time, "+3 (3:12 played)".
std::string AdditionalText(const PlayedPeriod& row) {
  const std::string announced = row.additionalMinutes ? "+" + std::to_string(*row.additionalMinutes) : "";
  const std::string played = PlayedBeyond(row);
  if (played.empty()) return announced;
  return announced.empty() ? played + " played" : announced + " (" + played + " played)";
}

std::string PeriodsSection(const ReportInput& in) {
  std::string rows;
  for (const PlayedPeriod& row : in.played) {
    const std::string end = row.running ? "playing" : row.end ? InstantText(*row.end, row.endUtcOffset) : "";
    rows += Row({ActiveFormat().EntryName(row.period), InstantText(row.kickOff, row.kickOffUtcOffset), end,
                 AdditionalText(row)});
  }
  return Section("periods", "Periods",
                 rows.empty() ? "<p>None played yet.</p>\n"
                              : Table("<th>Period</th><th>Kick-off</th><th>End</th><th>Additional</th>", rows));
}

// The marks of a goal, "own goal" or "penalty".
std::string GoalMarks(const MatchEvent& event) {
  if (event.ownGoal) return event.penalty ? "own goal, penalty" : "own goal";
  return event.penalty ? "penalty" : "";
}

// The rows of the events that pass keep, in the order of their minutes: minute, team, then the
// cells cells gives.
template <typename Keep, typename Cells>
std::string EventRows(const ReportInput& in, Keep keep, Cells cells) {
  std::string rows;
  for (const MatchEvent& event : InMinuteOrder(EventsOf(in.snapshot.state).events)) {
    if (!keep(event)) continue;
    const auto [first, second] = cells(event);
    rows += second ? Row({event.minute, TeamNameOrNumber(in.teams, event.team), first, *second})
                   : Row({event.minute, TeamNameOrNumber(in.teams, event.team), first});
  }
  return rows;
}

// The goals with their scorers and marks.
std::string GoalsSection(const ReportInput& in) {
  const std::string rows = EventRows(
      in, [](const MatchEvent& e) { return e.type == EventType::kGoal; },
      [](const MatchEvent& e) { return std::pair{PlayerText(e.player), std::optional(GoalMarks(e))}; });
  return Section("goals", "Goals",
                 rows.empty() ? "<p>None.</p>\n"
                              : Table("<th>Minute</th><th>Team</th><th>Player</th><th></th>", rows));
}

// Which colour a card is, as the report groups them.
enum class CardColour { kYellow, kSecondYellow, kRed };

// The colour of a card event, none for another event.
std::optional<CardColour> ColourOf(const MatchEvent& event) {
  if (event.type == EventType::kYellow) return CardColour::kYellow;
  if (event.type != EventType::kRed) return std::nullopt;
  return event.secondYellow ? CardColour::kSecondYellow : CardColour::kRed;
}

// The cards, a table for each colour shown: yellow, second yellow, red.
std::string CardsSection(const ReportInput& in) {
  static constexpr std::pair<CardColour, std::string_view> kColours[] = {
      {CardColour::kYellow, "Yellow cards"}, {CardColour::kSecondYellow, "Second yellow cards"},
      {CardColour::kRed, "Red cards"}};
  std::string body;
  for (const auto& [colour, heading] : kColours) {
    // An init-capture: clang 14 cannot capture a structured binding itself.
    const std::string rows = EventRows(
        in, [wanted = colour](const MatchEvent& e) { return ColourOf(e) == wanted; },
        [](const MatchEvent& e) { return std::pair{PlayerText(e.player), std::optional<std::string>()}; });
    if (!rows.empty()) {
      body += "<h3>" + std::string(heading) + "</h3>\n" + Table("<th>Minute</th><th>Team</th><th>Player</th>", rows);
    }
  }
  return Section("cards", "Cards", body.empty() ? "<p>None.</p>\n" : body);
}

// The substitutions, the player on and the player off.
std::string SubstitutionsSection(const ReportInput& in) {
  const std::string rows = EventRows(
      in, [](const MatchEvent& e) { return e.type == EventType::kSubstitution; },
      [](const MatchEvent& e) { return std::pair{PlayerText(e.playerOn), std::optional(PlayerText(e.player))}; });
  return Section("substitutions", "Substitutions",
                 rows.empty() ? "<p>None.</p>\n" : Table("<th>Minute</th><th>Team</th><th>On</th><th>Off</th>", rows));
}

// The shoot-out kick by kick in the order taken, with the score after each, and its winner.
std::string ShootoutSection(const ReportInput& in) {
  const Shootout& shootout = in.snapshot.state.shootout;
  if (!shootout.begun) return {};
  std::string rows;
  Score score;
  int taken1 = 0, taken2 = 0;
  for (const Kick& kick : shootout.kicks) {
    const bool first = kick.team == 1;
    if (kick.result == KickResult::kScored) ++(first ? score.first : score.second);
    const int number = first ? ++taken1 : ++taken2;
    rows += Row({TeamNameOrNumber(in.teams, kick.team), std::to_string(number), KickResultName(kick.result),
                 ScoreText(score)});
  }
  std::string body = rows.empty() ? "<p>No kick taken yet.</p>\n"
                                  : Table("<th>Team</th><th>Kick</th><th>Result</th><th>Score</th>", rows);
  const ShootoutStanding standing = StandingOf(shootout);
  body += standing.decided ? "<p>" + HtmlText(TeamNameOrNumber(in.teams, standing.winner)) + " won the shoot-out " +
                                 std::to_string(std::max(standing.goals1, standing.goals2)) + "-" +
                                 std::to_string(std::min(standing.goals1, standing.goals2)) + ".</p>\n"
                           : "<p>Not decided.</p>\n";
  return Section("shootout", "Penalty shoot-out", body);
}

// The report's sections in the order of the page; each is one function of the match.
constexpr std::array kSections = {
    DetailsSection, +[](const ReportInput& in) { return OfficialsSection(in.teams.officials); }, ScoresSection,
    PeriodsSection, +[](const ReportInput& in) { return LineupsSection(in.teams, EventsOf(in.snapshot.state)); },
    GoalsSection, CardsSection, SubstitutionsSection,
    +[](const ReportInput& in) { return StatisticsSection(in.snapshot.state.statistics, in.teams); }, ShootoutSection};

// On paper: A4 with margins, no section or table row split across pages where it fits on one.
constexpr std::string_view kReportStyle =
    "@page{size:A4;margin:18mm 16mm 20mm}"
    "body{font-family:sans-serif;margin:2em;color:#111}h1{font-size:1.6em;margin-bottom:.2em}"
    "h2{font-size:1.15em;margin-top:1.4em;border-bottom:1px solid #999}h3{font-size:1em;margin:.8em 0 .3em}"
    "table{border-collapse:collapse}td,th{padding:.2em .8em .2em 0;text-align:left}"
    "@media print{body{margin:0;font-size:10.5pt}section{break-inside:avoid}h2,h3{break-after:avoid}"
    "tr{break-inside:avoid}}";

}  // namespace

std::string ReportHtml(const MatchSnapshot& snapshot) {
  const MatchState& state = snapshot.state;
  const std::vector<PlayedPeriod> played = PlayedPeriods(state);
  const ReportInput input{snapshot, TeamsOf(state), played};
  const std::string headline = HtmlText(ResultHeadline(state));
  std::string html = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Match report: " +
                     headline + "</title><style>" + std::string(kReportStyle) + "</style></head><body>\n<h1>" +
                     headline + "</h1>\n";
  for (const auto section : kSections) html += section(input);
  return html + "</body></html>\n";
}

}  // namespace velmarch
