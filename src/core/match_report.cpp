#include "match_report.h"

#include <string_view>

#include "event_feed.h"
#include "match_feed.h"
#include "match_format.h"

namespace velmarch {
namespace {

// Text for HTML, in an element or a quoted attribute.
std::string Html(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

// One CSV field: quoted when it holds a comma, a quote or a line end, the quotes doubled; a leading
// character that makes a spreadsheet compute the field is preceded by an apostrophe.
std::string Csv(std::string_view text) {
  std::string field(text);
  if (!field.empty() && std::string_view("=+-@\t\r").find(field.front()) != std::string_view::npos) {
    field.insert(field.begin(), '\'');
  }
  if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
  std::string quoted = "\"";
  for (const char c : field) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + '"';
}

// A team's name for people: the one set up, else "Team 1" or "Team 2".
std::string TeamName(const MatchTeams& teams, int team) {
  const std::string& name = teams.Team(team).name;
  return name.empty() ? "Team " + std::to_string(team) : name;
}

// The marks of an event, "own goal", "penalty", "second yellow", joined by commas.
std::string Marks(const MatchEvent& event) {
  std::string marks;
  const auto add = [&](bool set, std::string_view mark) {
    if (set) marks += (marks.empty() ? "" : ", ") + std::string(mark);
  };
  add(event.ownGoal, "own goal");
  add(event.penalty, "penalty");
  add(event.secondYellow, "second yellow");
  return marks;
}

// What card a card row shows.
std::string CardName(const MatchEvent& event) {
  if (event.type == EventType::kYellow) return "yellow";
  return event.secondYellow ? "second yellow" : "red";
}

// A kick-off as the report shows it, with its UTC offset, which tells the two runs of the hour a
// clock goes back in apart: "2026-10-25 02:58:35 +02:00".
std::string KickOffText(const PeriodKickOff& kickOff) {
  const std::string text = OffsetInstantText(kickOff.start, kickOff.startUtcOffset).value_or("");
  // "2026-10-25T02:58:35.000+02:00": the date, the time to the second and the offset.
  if (text.size() < 29) return text;
  return text.substr(0, 10) + " " + text.substr(11, 8) + " " + text.substr(text.size() - 6);
}

// The kinds of event table the report has, each with its own last two columns.
enum class TableKind { kGoals, kCards, kSubstitutions };

// The table of one kind of event in the order of their minutes, or a line saying there were none.
std::string EventTable(const MatchSnapshot& snapshot, std::string_view heading, TableKind kind,
                       bool (*belongs)(const MatchEvent&)) {
  const MatchTeams& teams = TeamsOf(snapshot.state);
  std::string rows;
  for (const MatchEvent& event : InMinuteOrder(EventsOf(snapshot.state).events)) {
    if (!belongs(event)) continue;
    rows += "<tr><td>" + Html(event.minute) + "</td><td>" + Html(TeamName(teams, event.team)) + "</td><td>";
    switch (kind) {
      case TableKind::kGoals:
        rows += Html(PlayerText(event.player)) + "</td><td>" + Html(Marks(event));
        break;
      case TableKind::kCards:
        rows += Html(PlayerText(event.player)) + "</td><td>" + CardName(event);
        break;
      case TableKind::kSubstitutions:
        rows += Html(PlayerText(event.playerOn)) + "</td><td>" + Html(PlayerText(event.player));
        break;
    }
    rows += "</td></tr>\n";
  }
  std::string html = "<h2>" + std::string(heading) + "</h2>\n";
  if (rows.empty()) return html + "<p>None.</p>\n";
  const std::string columns = kind == TableKind::kSubstitutions ? "<th>On</th><th>Off</th>"
                              : kind == TableKind::kCards      ? "<th>Player</th><th>Card</th>"
                                                               : "<th>Player</th><th></th>";
  return html + "<table><tr><th>Minute</th><th>Team</th>" + columns + "</tr>\n" + rows + "</table>\n";
}

// The periods played with their kick-offs.
std::string PeriodTable(const MatchEvents& events) {
  std::string html = "<h2>Periods</h2>\n";
  if (events.kickOffs.empty()) return html + "<p>None played yet.</p>\n";
  html += "<table><tr><th>Period</th><th>Kick-off</th></tr>\n";
  for (const PeriodKickOff& kickOff : events.kickOffs) {
    html += "<tr><td>" + Html(ActiveFormat().EntryName(kickOff.period)) + "</td><td>" + Html(KickOffText(kickOff)) +
            "</td></tr>\n";
  }
  return html + "</table>\n";
}

// Each team's kicks in the order taken, and the result.
std::string ShootoutSection(const MatchState& state) {
  if (!state.shootout.begun) return {};
  const MatchTeams& teams = TeamsOf(state);
  const ShootoutStanding standing = StandingOf(state.shootout);
  std::string html = "<h2>Penalty shoot-out</h2>\n<table>\n";
  for (const int team : {1, 2}) {
    std::string kicks;
    for (const Kick& kick : state.shootout.kicks) {
      if (kick.team == team) kicks += (kicks.empty() ? "" : ", ") + std::string(KickResultName(kick.result));
    }
    const int goals = team == 1 ? standing.goals1 : standing.goals2;
    html += "<tr><td>" + Html(TeamName(teams, team)) + "</td><td>" + std::to_string(goals) + "</td><td>" +
            (kicks.empty() ? "no kick yet" : kicks) + "</td></tr>\n";
  }
  html += "</table>\n";
  if (standing.decided) html += "<p>" + Html(TeamName(teams, standing.winner)) + " won the shoot-out.</p>\n";
  return html;
}

constexpr std::string_view kReportStyle =
    "body{font-family:sans-serif;margin:2em;color:#111}h1{font-size:1.6em}h2{font-size:1.15em;margin-top:1.4em;"
    "border-bottom:1px solid #999}table{border-collapse:collapse}td,th{padding:.2em .8em .2em 0;text-align:left}"
    "@media print{body{margin:0}}";

}  // namespace

std::string ReportHtml(const MatchSnapshot& snapshot) {
  const MatchState& state = snapshot.state;
  const MatchTeams& teams = TeamsOf(state);
  const std::string result = Html(TeamName(teams, 1)) + " " + std::to_string(state.score1) + " - " +
                             std::to_string(state.score2) + " " + Html(TeamName(teams, 2));
  std::string html = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Match report: " + result +
                     "</title><style>" + std::string(kReportStyle) + "</style></head><body>\n<h1>" + result + "</h1>\n";
  html += "<p>Format " + Html(ActiveFormat().Name()) + "</p>\n";
  html += PeriodTable(EventsOf(state));
  html += EventTable(snapshot, "Goals", TableKind::kGoals,
                     [](const MatchEvent& e) { return e.type == EventType::kGoal; });
  html += EventTable(snapshot, "Cards", TableKind::kCards,
                     [](const MatchEvent& e) { return e.type == EventType::kYellow || e.type == EventType::kRed; });
  html += EventTable(snapshot, "Substitutions", TableKind::kSubstitutions,
                     [](const MatchEvent& e) { return e.type == EventType::kSubstitution; });
  html += ShootoutSection(state);
  return html + "</body></html>\n";
}

std::string ReportCsv(const MatchSnapshot& snapshot) {
  const MatchTeams& teams = TeamsOf(snapshot.state);
  std::string csv = "id,type,team,teamName,minute,player,playerOn,ownGoal,penalty,secondYellow\r\n";
  for (const MatchEvent& event : InMinuteOrder(EventsOf(snapshot.state).events)) {
    const auto flag = [](bool set) { return set ? "true" : "false"; };
    csv += std::to_string(event.id) + ',' + std::string(EventTypeName(event.type)) + ',' + std::to_string(event.team) +
           ',' + Csv(TeamName(teams, event.team)) + ',' + Csv(event.minute) + ',' + Csv(PlayerText(event.player)) +
           ',' + Csv(PlayerText(event.playerOn)) + ',' + flag(event.ownGoal) + ',' + flag(event.penalty) + ',' +
           flag(event.secondYellow) + "\r\n";
  }
  return csv;
}

}  // namespace velmarch
