#include "journal_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "json_writing.h"
#include "local_time.h"
#include "match_feed.h"

namespace velmarch {
namespace {

// The latest instant whose startLocal still has a four-digit year: 9999-12-31T23:59:59.999.
constexpr LocalTicks kLastWritableStart = 2'650'467'743'999'990'000;

// The first versions that have the start's offset, the format and the shoot-out, the teams and
// the events, and the coin toss with the period of the additional minutes.
constexpr int kOffsetVersion = 2;
constexpr int kFormatVersion = 3;
constexpr int kEventsVersion = 4;
constexpr int kTossVersion = 5;
constexpr int kPeriodLogVersion = 6;

// Far more ids than any match gives, and far from where counting on from one would overflow.
constexpr std::int64_t kHighestEventId = 999'999'999;

// The instant as local ISO-8601 with milliseconds; empty outside 1601 to 9999.
std::string LocalText(LocalTicks instant) { return LocalInstantText(instant).value_or(""); }

// One numeric field: its name, the values a journal may hold and the version it came with.
struct NumericField {
  std::string_view name;
  std::int64_t lowest;
  std::int64_t highest;
  int since = kOldestJournalVersion;
};

// Every UTC offset in use lies within 18 hours of UTC.
constexpr std::int64_t kWidestOffsetSeconds = 18 * 3600;

// The period is checked against the journal's own format once that is read.
constexpr std::array<NumericField, 10> kNumericFields{
    {{"version", kOldestJournalVersion, kJournalVersion},
     {"period", 0, MatchFormat::kHighestPeriod},
     {"start", 0, kLastWritableStart},
     {"startUtcOffsetSeconds", -kWidestOffsetSeconds, kWidestOffsetSeconds, kOffsetVersion},
     {"score1", 0, kHighestScore},
     {"score2", 0, kHighestScore},
     {"additionalMinutes", 0, kHighestAdditionalMinutes},
     {"lastEventId", 0, kHighestEventId, kEventsVersion},
     {"additionalPeriod", 0, MatchFormat::kHighestPeriod, kTossVersion},
     {"shootoutFirst", 0, 2, kTossVersion}}};
constexpr std::size_t kVersionField = 0;
constexpr std::size_t kPeriodField = 1;
constexpr std::size_t kStartField = 2;
constexpr std::size_t kOffsetField = 3;
constexpr std::size_t kLastEventIdField = 7;
constexpr std::size_t kAdditionalPeriodField = 8;
constexpr std::size_t kShootoutFirstField = 9;

// A kick as the journal writes it: the team, a space and what became of the kick, "1 scored".
std::string KickText(const Kick& kick) {
  return std::to_string(kick.team) + " " + std::string(KickResultName(kick.result));
}

// The kick a text written by KickText stands for.
std::optional<Kick> KickNamed(std::string_view text) {
  if (text.size() < 2 || (text[0] != '1' && text[0] != '2') || text[1] != ' ') return std::nullopt;
  const std::optional<KickResult> result = KickResultNamed(text.substr(2));
  if (!result) return std::nullopt;
  return Kick{text[0] - '0', *result};
}

// The shoot-out's value: null before it has begun, else its kicks in order on one line.
std::string ShootoutText(const Shootout& shootout) {
  if (!shootout.begun) return "null";
  std::string text = "[";
  for (const Kick& kick : shootout.kicks) text += (text.size() > 1 ? ", \"" : "\"") + KickText(kick) + "\"";
  return text + "]";
}

// "\"name\": " and the text as a JSON string.
std::string TextMember(std::string_view name, std::string_view text) {
  std::string member = "\"" + std::string(name) + "\": ";
  AppendJsonString(member, text);
  return member;
}

// The items joined by ",\n" in brackets, each on its own line and the closing one indented by
// indent; "[]" for none.
std::string ListText(const std::vector<std::string>& items, const std::string& indent) {
  if (items.empty()) return "[]";
  std::string text = "[\n";
  for (std::size_t i = 0; i < items.size(); ++i) text += items[i] + (i + 1 < items.size() ? ",\n" : "\n");
  return text + indent + "]";
}

// A team as a teams file gives it, one member a line and one squad player a line; the members not
// set are left out.
std::string TeamText(const TeamSetup& team) {
  std::vector<std::string> members;
  for (const auto& [name, text] : {std::pair{"name", &team.name}, std::pair{"short", &team.shortName},
                                   std::pair{"colour", &team.colour}, std::pair{"textColour", &team.textColour}}) {
    if (!text->empty()) members.push_back("      " + TextMember(name, *text));
  }
  if (!team.squad.empty()) {
    std::vector<std::string> players;
    for (const SquadPlayer& player : team.squad) {
      players.push_back("        {\"number\": " + std::to_string(player.number) + ", " +
                        TextMember("name", player.name) + "}");
    }
    members.push_back("      \"squad\": " + ListText(players, "      "));
  }
  if (members.empty()) return "{}";
  std::string text = "{\n";
  for (std::size_t i = 0; i < members.size(); ++i) text += members[i] + (i + 1 < members.size() ? ",\n" : "\n");
  return text + "    }";
}

// The teams' value: null while nothing is set up.
std::string TeamsText(const MatchTeams& teams) {
  if (teams.Empty()) return "null";
  return "{\n    \"home\": " + TeamText(teams.Team(1)) + ",\n    \"away\": " + TeamText(teams.Team(2)) + "\n  }";
}

// A player as an event names him, {"number": 9, "name": "A. Striker"}, what is not known left out.
std::string EventPlayerText(const EventPlayer& player) {
  std::string text = "{";
  if (player.number != 0) text += "\"number\": " + std::to_string(player.number);
  if (!player.name.empty()) text += (player.number != 0 ? ", " : "") + TextMember("name", player.name);
  return text + "}";
}

// One event on one line: what every event has, then the players and the marks that are set.
std::string EventText(const MatchEvent& event) {
  std::string text = "    {\"id\": " + std::to_string(event.id) + ", " +
                     TextMember("type", EventTypeName(event.type)) + ", \"team\": " + std::to_string(event.team) +
                     ", " + TextMember("minute", event.minute);
  if (event.player.Known()) text += ", \"player\": " + EventPlayerText(event.player);
  if (event.playerOn.Known()) text += ", \"playerOn\": " + EventPlayerText(event.playerOn);
  for (const auto& [name, set] : {std::pair{"ownGoal", event.ownGoal}, std::pair{"penalty", event.penalty},
                                  std::pair{"secondYellow", event.secondYellow}}) {
    if (set) text += ", \"" + std::string(name) + "\": true";
  }
  return text + "}";
}

std::string EventsText(const MatchEvents& events) {
  std::vector<std::string> lines;
  for (const MatchEvent& event : events.events) lines.push_back(EventText(event));
  return ListText(lines, "  ");
}

std::string KickOffsText(const MatchEvents& events) {
  std::vector<std::string> lines;
  for (const PeriodKickOff& row : events.kickOffs) {
    lines.push_back("    {\"period\": " + std::to_string(row.period) + ", \"start\": " + std::to_string(row.start) +
                    ", \"startUtcOffsetSeconds\": " + std::to_string(row.startUtcOffset / kTicksPerSecond) +
                    ", \"end\": " + (row.end ? std::to_string(*row.end) : std::string("null")) +
                    ", \"endUtcOffsetSeconds\": " + std::to_string(row.endUtcOffset / kTicksPerSecond) +
                    ", \"score1\": " + std::to_string(row.score1) + ", \"score2\": " + std::to_string(row.score2) +
                    ", \"additionalMinutes\": " + std::to_string(row.additionalMinutes) + "}");
  }
  return ListText(lines, "  ");
}

// Reads the journal's JSON one token at a time: whole numbers, strings, true, false, null, lists
// and objects.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : m_text(text) {}

  // Skips JSON whitespace; whether anything is left.
  bool More() {
    while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t' || m_text[m_pos] == '\n' ||
                                     m_text[m_pos] == '\r')) {
      ++m_pos;
    }
    return m_pos < m_text.size();
  }

  // Takes the character c if it comes next.
  bool Take(char c) {
    if (!More() || m_text[m_pos] != c) return false;
    ++m_pos;
    return true;
  }

  // Takes a literal such as null if it comes next.
  bool TakeWord(std::string_view word) {
    if (!More() || !m_text.substr(m_pos).starts_with(word)) return false;
    m_pos += word.size();
    return true;
  }

  // A string without escapes or control characters: all that a journal's field names and fixed
  // texts need.
  std::optional<std::string_view> String() {
    if (!Take('"')) return std::nullopt;
    const std::size_t begin = m_pos;
    while (m_pos < m_text.size() && m_text[m_pos] != '"') {
      if (m_text[m_pos] == '\\' || static_cast<unsigned char>(m_text[m_pos]) < 0x20) return std::nullopt;
      ++m_pos;
    }
    if (m_pos == m_text.size()) return std::nullopt;
    return m_text.substr(begin, m_pos++ - begin);
  }

  // A string of a name, which may hold quotes and backslashes: the only escapes JournalText writes.
  std::optional<std::string> Text() {
    if (!Take('"')) return std::nullopt;
    std::string text;
    while (m_pos < m_text.size() && m_text[m_pos] != '"') {
      char c = m_text[m_pos++];
      if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
      if (c == '\\') {
        if (m_pos == m_text.size() || (m_text[m_pos] != '"' && m_text[m_pos] != '\\')) return std::nullopt;
        c = m_text[m_pos++];
      }
      text += c;
    }
    if (m_pos == m_text.size()) return std::nullopt;
    ++m_pos;
    return text;
  }

  // true or false.
  std::optional<bool> Boolean() {
    if (TakeWord("true")) return true;
    if (TakeWord("false")) return false;
    return std::nullopt;
  }

  // A JSON number that is a whole number fitting 64 bits: no fraction, exponent or leading zero.
  std::optional<std::int64_t> Integer() {
    if (!More()) return std::nullopt;
    const std::size_t begin = m_pos;
    if (m_text[m_pos] == '-') ++m_pos;
    const std::size_t digits = m_pos;
    while (m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9') ++m_pos;
    if (m_pos == digits || (m_text[digits] == '0' && m_pos - digits > 1)) return std::nullopt;
    if (m_pos < m_text.size() && (m_text[m_pos] == '.' || m_text[m_pos] == 'e' || m_text[m_pos] == 'E')) {
      return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(m_text.data() + begin, m_text.data() + m_pos, value);
    if (error != std::errc{} || end != m_text.data() + m_pos) return std::nullopt;
    return value;
  }

 private:
  std::string_view m_text;
  std::size_t m_pos = 0;
};

// Reads the value of one member; member names it in an error clause, "member \"x\" of ...". An
// error clause, empty on success.
using MemberReader = std::function<std::string(std::string_view name, const std::string& member)>;

// Reads an object of what, each member's value through read; a member given twice is refused. An
// error clause, empty on success.
std::string ReadMembers(Scanner& scanner, const std::string& what, const MemberReader& read) {
  if (!scanner.Take('{')) return what + " is not an object";
  if (scanner.Take('}')) return {};
  std::vector<std::string_view> seen;
  do {
    const std::optional<std::string_view> name = scanner.String();
    if (!name || !scanner.Take(':')) return "a member name of " + what + " is malformed";
    const std::string member = "member \"" + std::string(*name) + "\" of " + what;
    if (std::ranges::find(seen, *name) != seen.end()) return member + " appears twice";
    seen.push_back(*name);
    if (std::string error = read(*name, member); !error.empty()) return error;
  } while (scanner.Take(','));
  if (!scanner.Take('}')) return what + " is malformed";
  return {};
}

// Reads a list of what, each item through read with its number from 1. An error clause, empty on
// success.
std::string ReadList(Scanner& scanner, const std::string& what, const std::function<std::string(std::size_t)>& read) {
  if (!scanner.Take('[')) return what + " is not a list";
  if (scanner.Take(']')) return {};
  std::size_t item = 0;
  do {
    if (std::string error = read(++item); !error.empty()) return error;
  } while (scanner.Take(','));
  if (!scanner.Take(']')) return what + " is malformed";
  return {};
}

// Reads a whole number from lowest to highest into value; an error clause, empty on success.
template <typename Number>
std::string ReadWhole(Scanner& scanner, const std::string& member, std::int64_t lowest, std::int64_t highest,
                      Number& value) {
  const std::optional<std::int64_t> number = scanner.Integer();
  if (!number) return member + " is not a whole number";
  if (*number < lowest || *number > highest) {
    return member + " is " + std::to_string(*number) + ", outside " + std::to_string(lowest) + " to " +
           std::to_string(highest);
  }
  value = static_cast<Number>(*number);
  return {};
}

// Reads a name as NameRefusal takes it; an error clause, empty on success.
std::string ReadName(Scanner& scanner, const std::string& member, std::string& name) {
  std::optional<std::string> text = scanner.Text();
  if (!text) return member + " is not a string";
  if (const std::optional<std::string> refusal = NameRefusal(*text)) return member + " " + *refusal;
  name = std::move(*text);
  return {};
}

// Reads a colour "#rrggbb"; an error clause, empty on success.
std::string ReadColour(Scanner& scanner, const std::string& member, std::string& colour) {
  const std::optional<std::string_view> text = scanner.String();
  if (!text || !IsColour(*text)) return member + " is not a colour \"#rrggbb\"";
  colour = *text;
  return {};
}

// An error clause for the first required member not given, empty when each one is.
std::string Missing(const std::string& what, std::initializer_list<std::pair<const char*, bool>> required) {
  for (const auto& [name, given] : required) {
    if (!given) return what + " has no member \"" + name + "\"";
  }
  return {};
}

// Reads a squad player into team's squad, refusing a number given before; an error clause, empty on
// success.
std::string ReadSquadPlayer(Scanner& scanner, const std::string& what, TeamSetup& team) {
  SquadPlayer player;
  bool numbered = false;
  bool named = false;
  std::string error = ReadMembers(scanner, what, [&](std::string_view name, const std::string& member) {
    if (name == "number") {
      numbered = true;
      return ReadWhole(scanner, member, 1, MatchTeams::kHighestNumber, player.number);
    }
    if (name == "name") {
      named = true;
      return ReadName(scanner, member, player.name);
    }
    return "unknown " + member;
  });
  if (error.empty()) error = Missing(what, {{"number", numbered}, {"name", named}});
  if (!error.empty()) return error;
  if (PlayerNumbered(team, player.number)) return what + " has number " + std::to_string(player.number) + " again";
  team.squad.push_back(std::move(player));
  return {};
}

// Reads a team's texts and squad; an error clause, empty on success.
std::string ReadTeam(Scanner& scanner, const std::string& what, TeamSetup& team) {
  return ReadMembers(scanner, what, [&](std::string_view name, const std::string& member) -> std::string {
    if (name == "name") return ReadName(scanner, member, team.name);
    if (name == "short") return ReadName(scanner, member, team.shortName);
    if (name == "colour") return ReadColour(scanner, member, team.colour);
    if (name == "textColour") return ReadColour(scanner, member, team.textColour);
    if (name != "squad") return "unknown " + member;
    return ReadList(scanner, member, [&](std::size_t item) {
      if (item > MatchTeams::kLargestSquad) {
        return member + " has more than " + std::to_string(MatchTeams::kLargestSquad) + " players";
      }
      return ReadSquadPlayer(scanner, "player " + std::to_string(item) + " of " + what, team);
    });
  });
}

// Reads the teams: null, or both teams; an error clause, empty on success.
std::string ReadTeamsValue(Scanner& scanner, MatchTeams& teams) {
  if (scanner.TakeWord("null")) return {};
  const std::string what = "field \"teams\"";
  std::array<bool, 2> given{};
  std::string error = ReadMembers(scanner, what, [&](std::string_view name, const std::string& member) {
    for (const int team : {1, 2}) {
      if (name != TeamKey(team)) continue;
      given[static_cast<std::size_t>(team - 1)] = true;
      return ReadTeam(scanner, "team \"" + std::string(name) + "\" of " + what, teams.Team(team));
    }
    return "unknown " + member;
  });
  if (error.empty()) error = Missing(what, {{"home", given[0]}, {"away", given[1]}});
  return error;
}

// Reads a player an event names: a number, a name or both; an error clause, empty on success.
std::string ReadEventPlayer(Scanner& scanner, const std::string& what, EventPlayer& player) {
  std::string error = ReadMembers(scanner, what, [&](std::string_view name, const std::string& member) {
    if (name == "number") return ReadWhole(scanner, member, 1, MatchTeams::kHighestNumber, player.number);
    if (name == "name") return ReadName(scanner, member, player.name);
    return "unknown " + member;
  });
  if (error.empty() && !player.Known()) return what + " names no player";
  return error;
}

// Reads one of an event's marks, and notes that it was given; an error clause, empty on success.
std::string ReadMark(Scanner& scanner, const std::string& member, bool& mark, std::optional<bool>& given) {
  const std::optional<bool> value = scanner.Boolean();
  if (!value) return member + " is neither true nor false";
  mark = *value;
  given = value;
  return {};
}

// Reads one event; an error clause, empty on success.
std::string ReadEvent(Scanner& scanner, const std::string& what, MatchEvent& event) {
  EventMarks marks;
  bool hasId = false;
  bool typed = false;
  bool hasTeam = false;
  bool timed = false;
  std::string error = ReadMembers(scanner, what, [&](std::string_view name, const std::string& member) -> std::string {
    if (name == "id") {
      hasId = true;
      return ReadWhole(scanner, member, 1, kHighestEventId, event.id);
    }
    if (name == "type") {
      typed = true;
      const std::optional<std::string_view> text = scanner.String();
      const std::optional<EventType> type = text ? EventTypeNamed(*text) : std::nullopt;
      if (!type) return member + " is not \"goal\", \"yellow\", \"red\" or \"substitution\"";
      event.type = *type;
      return {};
    }
    if (name == "team") {
      hasTeam = true;
      return ReadWhole(scanner, member, 1, 2, event.team);
    }
    if (name == "minute") {
      timed = true;
      const std::optional<std::string_view> text = scanner.String();
      if (!text || !(text->empty() || IsEventMinute(*text))) {
        return member + " is not a broadcast minute such as \"45+2'\"";
      }
      event.minute = *text;
      return {};
    }
    if (name == "player") return ReadEventPlayer(scanner, member, event.player);
    if (name == "playerOn") return ReadEventPlayer(scanner, member, event.playerOn);
    if (name == "ownGoal") return ReadMark(scanner, member, event.ownGoal, marks.ownGoal);
    if (name == "penalty") return ReadMark(scanner, member, event.penalty, marks.penalty);
    if (name == "secondYellow") return ReadMark(scanner, member, event.secondYellow, marks.secondYellow);
    return "unknown " + member;
  });
  if (error.empty()) error = Missing(what, {{"id", hasId}, {"type", typed}, {"team", hasTeam}, {"minute", timed}});
  if (std::optional<std::string> refusal = MarksRefusal(event.type, marks); error.empty() && refusal) {
    error = what + ": " + *refusal;
  }
  return error;
}

// Reads the events: ids rising, and no more of them than the console keeps; an error clause, empty
// on success.
std::string ReadEventsValue(Scanner& scanner, std::vector<MatchEvent>& events) {
  const std::string what = "field \"events\"";
  std::array<int, 2> goals{};
  std::size_t others = 0;
  return ReadList(scanner, what, [&](std::size_t item) {
    const std::string number = "event " + std::to_string(item) + " of " + what;
    MatchEvent event;
    if (std::string error = ReadEvent(scanner, number, event); !error.empty()) return error;
    if (!events.empty() && event.id <= events.back().id) {
      return number + " has id " + std::to_string(event.id) + ", not above the id before it";
    }
    if (event.type == EventType::kGoal && ++goals[static_cast<std::size_t>(event.team - 1)] > kHighestScore) {
      return what + " has more than " + std::to_string(kHighestScore) + " goals of team " + std::to_string(event.team);
    }
    if (event.type != EventType::kGoal && ++others > MatchEvents::kMostOtherEvents) {
      return what + " has more than " + std::to_string(MatchEvents::kMostOtherEvents) +
             " cards and substitutions";
    }
    events.push_back(std::move(event));
    return std::string();
  });
}

// The period log as read, and how many of its rows carry the members version 6 added.
struct KickOffsRead {
  std::vector<PeriodKickOff> rows;
  std::size_t withEnds = 0;
};

// Reads a row's end: null while the period runs, else an instant; an error clause, empty on success.
std::string ReadEnd(Scanner& scanner, const std::string& member, std::optional<LocalTicks>& end) {
  if (scanner.TakeWord("null")) return {};
  LocalTicks instant = 0;
  if (std::string error = ReadWhole(scanner, member, 0, kLastWritableStart, instant); !error.empty()) return error;
  end = instant;
  return {};
}

// Reads the period log, one row a period at most; an error clause, empty on success. A row has
// either the members of version 4 only or, from version 6, all of them.
std::string ReadKickOffsValue(Scanner& scanner, KickOffsRead& log) {
  const std::string what = "field \"kickOffs\"";
  return ReadList(scanner, what, [&](std::size_t item) {
    const std::string number = "kick-off " + std::to_string(item) + " of " + what;
    PeriodKickOff row;
    std::int64_t offsetSeconds = 0;
    std::int64_t endOffsetSeconds = 0;
    std::array<bool, 8> given{};
    std::string error = ReadMembers(scanner, number, [&](std::string_view name, const std::string& member) {
      if (name == "period") {
        given[0] = true;
        return ReadWhole(scanner, member, 1, MatchFormat::kHighestPeriod, row.period);
      }
      if (name == "start") {
        given[1] = true;
        return ReadWhole(scanner, member, 0, kLastWritableStart, row.start);
      }
      if (name == "startUtcOffsetSeconds") {
        given[2] = true;
        return ReadWhole(scanner, member, -kWidestOffsetSeconds, kWidestOffsetSeconds, offsetSeconds);
      }
      if (name == "end") {
        given[3] = true;
        return ReadEnd(scanner, member, row.end);
      }
      if (name == "endUtcOffsetSeconds") {
        given[4] = true;
        return ReadWhole(scanner, member, -kWidestOffsetSeconds, kWidestOffsetSeconds, endOffsetSeconds);
      }
      if (name == "score1" || name == "score2") {
        given[name == "score1" ? 5 : 6] = true;
        return ReadWhole(scanner, member, 0, kHighestScore, name == "score1" ? row.score1 : row.score2);
      }
      if (name == "additionalMinutes") {
        given[7] = true;
        return ReadWhole(scanner, member, 0, kHighestAdditionalMinutes, row.additionalMinutes);
      }
      return "unknown " + member;
    });
    const bool withEnd = std::ranges::any_of(given.begin() + 3, given.end(), [](bool g) { return g; });
    if (error.empty()) {
      error = Missing(number, {{"period", given[0]}, {"start", given[1]}, {"startUtcOffsetSeconds", given[2]}});
    }
    if (error.empty() && withEnd) {
      error = Missing(number, {{"end", given[3]}, {"endUtcOffsetSeconds", given[4]}, {"score1", given[5]},
                               {"score2", given[6]}, {"additionalMinutes", given[7]}});
    }
    if (!error.empty()) return error;
    if (std::ranges::find(log.rows, row.period, &PeriodKickOff::period) != log.rows.end()) {
      return number + " is a second one of period " + std::to_string(row.period);
    }
    row.startUtcOffset = offsetSeconds * kTicksPerSecond;
    row.endUtcOffset = endOffsetSeconds * kTicksPerSecond;
    log.rows.push_back(row);
    if (withEnd) ++log.withEnds;
    return std::string();
  });
}

// What has been read so far: a value per numeric field, the readable start, the format's name, the
// shoot-out, the teams (empty ones for null), the events and the kick-offs.
struct Fields {
  std::array<std::optional<std::int64_t>, kNumericFields.size()> numbers;
  std::optional<std::string> startLocal;
  std::optional<std::string> format;
  std::optional<Shootout> shootout;
  std::optional<MatchTeams> teams;
  std::optional<std::vector<MatchEvent>> events;
  std::optional<KickOffsRead> kickOffs;
};

// Reads a plain string field into text; an error clause, empty on success.
std::string ReadString(Scanner& scanner, const std::string& quoted, std::optional<std::string>& text) {
  const std::optional<std::string_view> value = scanner.String();
  if (!value) return "field " + quoted + " is not a plain string";
  if (text) return "field " + quoted + " appears twice";
  text = std::string(*value);
  return {};
}

// Reads the shoot-out: null, or a list of kicks, at most Shootout::kMostKicksPerTeam a team: any
// order and any results, since a corrected kick can leave kicks after a decision. An error
// clause, empty on success.
std::string ReadShootoutValue(Scanner& scanner, Shootout& shootout) {
  if (scanner.TakeWord("null")) return {};
  if (!scanner.Take('[')) return "field \"shootout\" is neither null nor a list of kicks";
  shootout.begun = true;
  if (scanner.Take(']')) return {};
  do {
    const std::string number = "kick " + std::to_string(shootout.kicks.size() + 1) + " of field \"shootout\"";
    const std::optional<std::string_view> text = scanner.String();
    const std::optional<Kick> kick = text ? KickNamed(*text) : std::nullopt;
    if (!kick) return number + " is not \"1 scored\", \"1 missed\", \"2 scored\" or \"2 missed\"";
    shootout.kicks.push_back(*kick);
    if (!IsKeepableShootout(shootout)) {
      return "field \"shootout\" has more than " + std::to_string(Shootout::kMostKicksPerTeam) + " kicks of team " +
             std::to_string(kick->team);
    }
  } while (scanner.Take(','));
  if (!scanner.Take(']')) return "field \"shootout\" is not a list of kicks";
  return {};
}

// Reads a field whose value read gives into field; an error clause, empty on success.
template <typename Value>
std::string ReadOnce(Scanner& scanner, const std::string& quoted, std::optional<Value>& field,
                     std::string (*read)(Scanner&, Value&)) {
  Value value{};
  if (std::string error = read(scanner, value); !error.empty()) return error;
  if (field) return "field " + quoted + " appears twice";
  field = std::move(value);
  return {};
}

// Reads one numeric field's value into fields; an error clause, empty on success.
std::string ReadNumber(Scanner& scanner, std::size_t i, const std::string& quoted, Fields& fields) {
  const NumericField& field = kNumericFields[i];
  const std::optional<std::int64_t> value = scanner.Integer();
  if (!value) return "field " + quoted + " is not a whole number";
  if (fields.numbers[i]) return "field " + quoted + " appears twice";
  if (i == kVersionField && (*value < kOldestJournalVersion || *value > kJournalVersion)) {
    return "it is version " + std::to_string(*value) + ", this program reads versions " +
           std::to_string(kOldestJournalVersion) + " to " + std::to_string(kJournalVersion);
  }
  if (*value < field.lowest || *value > field.highest) {
    return "field " + quoted + " is " + std::to_string(*value) + ", outside " + std::to_string(field.lowest) +
           " to " + std::to_string(field.highest);
  }
  fields.numbers[i] = value;
  return {};
}

// Reads one "name": value pair into fields; an error clause, empty on success.
std::string ReadMember(Scanner& scanner, Fields& fields) {
  const std::optional<std::string_view> name = scanner.String();
  if (!name || !scanner.Take(':')) return "a field name is malformed";
  const std::string quoted = '"' + std::string(*name) + '"';
  if (*name == "startLocal") return ReadString(scanner, quoted, fields.startLocal);
  if (*name == "format") return ReadString(scanner, quoted, fields.format);
  if (*name == "shootout") return ReadOnce(scanner, quoted, fields.shootout, ReadShootoutValue);
  if (*name == "teams") return ReadOnce(scanner, quoted, fields.teams, ReadTeamsValue);
  if (*name == "events") return ReadOnce(scanner, quoted, fields.events, ReadEventsValue);
  if (*name == "kickOffs") return ReadOnce(scanner, quoted, fields.kickOffs, ReadKickOffsValue);
  for (std::size_t i = 0; i < kNumericFields.size(); ++i) {
    if (kNumericFields[i].name == *name) return ReadNumber(scanner, i, quoted, fields);
  }
  return "unknown field " + quoted;
}

// Reads the whole object; an error clause, empty on success.
std::string ReadObject(std::string_view text, Fields& fields) {
  Scanner scanner(text);
  if (!scanner.More()) return "the file is empty";
  if (!scanner.Take('{')) return "it is not a JSON object";
  if (!scanner.Take('}')) {
    do {
      if (std::string error = ReadMember(scanner, fields); !error.empty()) return error;
    } while (scanner.Take(','));
    if (!scanner.Take('}')) return scanner.More() ? "the object is malformed" : "the file ends too early";
  }
  if (scanner.More()) return "something follows the object";
  return {};
}

// Whether a field that came with version since is there exactly when a journal of version has it;
// an error clause, empty when it is.
std::string CheckPresence(std::string_view name, bool present, int since, std::int64_t version) {
  const std::string quoted = '"' + std::string(name) + '"';
  if (present && version < since) return "unknown field " + quoted + " in version " + std::to_string(version);
  if (!present && version >= since) return "field " + quoted + " is missing";
  return {};
}

// Whether every field the version has is there, and no other; an error clause, empty when so.
std::string CheckFieldsOfVersion(const Fields& fields) {
  if (!fields.numbers[kVersionField]) return "field \"version\" is missing";
  const std::int64_t version = *fields.numbers[kVersionField];
  for (std::size_t i = 0; i < kNumericFields.size(); ++i) {
    const NumericField& field = kNumericFields[i];
    if (std::string error = CheckPresence(field.name, fields.numbers[i].has_value(), field.since, version);
        !error.empty()) {
      return error;
    }
  }
  for (const auto& [name, present, since] :
       {std::tuple{"startLocal", fields.startLocal.has_value(), kOldestJournalVersion},
        std::tuple{"format", fields.format.has_value(), kFormatVersion},
        std::tuple{"shootout", fields.shootout.has_value(), kFormatVersion},
        std::tuple{"teams", fields.teams.has_value(), kEventsVersion},
        std::tuple{"events", fields.events.has_value(), kEventsVersion},
        std::tuple{"kickOffs", fields.kickOffs.has_value(), kEventsVersion}}) {
    if (std::string error = CheckPresence(name, present, since, version); !error.empty()) return error;
  }
  if (fields.kickOffs) {
    const std::size_t rows = fields.kickOffs->rows.size();
    const std::size_t withEnds = fields.kickOffs->withEnds;
    if (version < kPeriodLogVersion && withEnds != 0) {
      return "field \"kickOffs\" has a period's end in version " + std::to_string(version);
    }
    if (version >= kPeriodLogVersion && withEnds != rows) return "field \"kickOffs\" has a row without \"end\" and the members that came with it";
  }
  return {};
}

// The period log read, empty where the journal has none.
std::vector<PeriodKickOff> PeriodLogRead(const Fields& fields) {
  return fields.kickOffs ? fields.kickOffs->rows : std::vector<PeriodKickOff>{};
}

// Whether the period, the shoot-out and the kick-offs are ones a match of format can have: the
// shoot-out begins with its period and goes when a period with a clock starts. An error clause,
// empty when they are.
std::string CheckAgainstFormat(Period period, const Shootout& shootout, const std::vector<PeriodKickOff>& kickOffs,
                               const MatchFormat& format) {
  const std::string match = " for a " + format.Name() + " match";
  if (period > format.LastPeriod()) {
    return "field \"period\" is " + std::to_string(period) + ", outside 0 to " + std::to_string(format.LastPeriod()) +
           match;
  }
  if (shootout.begun && !format.HasPenalties()) return "field \"shootout\" is not null" + match;
  if (format.IsShootout(period) && !shootout.begun) return "field \"shootout\" is null in the shoot-out's period";
  if (shootout.begun && format.IsRunning(period) && !format.IsShootout(period)) {
    return "field \"shootout\" is not null in a period with a clock";
  }
  for (const PeriodKickOff& row : kickOffs) {
    if (row.period > format.LastPeriod()) {
      return "field \"kickOffs\" has period " + std::to_string(row.period) + ", outside 1 to " +
             std::to_string(format.LastPeriod()) + match;
    }
  }
  return {};
}

// The events read: null when there are none, no id was given and no period kicked off. Ids must
// not pass the last one given, or the next event would take one of theirs.
std::optional<std::shared_ptr<const MatchEvents>> EventsRead(const Fields& fields, std::string& error) {
  MatchEvents events{fields.events.value_or(std::vector<MatchEvent>{}),
                     static_cast<int>(fields.numbers[kLastEventIdField].value_or(0)),
                     PeriodLogRead(fields)};
  if (!events.events.empty() && events.events.back().id > events.lastId) {
    error = "field \"events\" has id " + std::to_string(events.events.back().id) + ", above field \"lastEventId\"";
    return std::nullopt;
  }
  if (events == MatchEvents{}) return nullptr;
  return std::make_shared<const MatchEvents>(std::move(events));
}

}  // namespace

std::string JournalText(const MatchState& match, const MatchFormat& format) {
  const auto number = [](std::string_view name, std::int64_t value) {
    return "  \"" + std::string(name) + "\": " + std::to_string(value) + ",\n";
  };
  const MatchEvents& events = EventsOf(match);
  return "{\n" + number("version", kJournalVersion) + "  \"format\": \"" + format.Name() + "\",\n" +
         number("period", match.period) + number("start", match.start) + "  \"startLocal\": \"" +
         LocalText(match.start) + "\",\n" + number("startUtcOffsetSeconds", match.startUtcOffset / kTicksPerSecond) +
         number("score1", match.score1) + number("score2", match.score2) +
         number("additionalMinutes", match.additionalMinutes) + number("additionalPeriod", match.additionalPeriod) +
         "  \"shootout\": " + ShootoutText(match.shootout) + ",\n" + number("shootoutFirst", match.shootout.tossed) +
         "  \"teams\": " + TeamsText(TeamsOf(match)) + ",\n" + number("lastEventId", events.lastId) +
         "  \"events\": " + EventsText(events) + ",\n  \"kickOffs\": " + KickOffsText(events) + "\n}\n";
}

JournalReading ReadJournalText(std::string_view text) {
  Fields fields;
  if (std::string error = ReadObject(text, fields); !error.empty()) return {std::nullopt, error};
  if (std::string error = CheckFieldsOfVersion(fields); !error.empty()) return {std::nullopt, error};
  const auto& n = fields.numbers;
  if (*fields.startLocal != LocalText(*n[kStartField])) {
    return {std::nullopt, "field \"startLocal\" does not match field \"start\""};
  }
  // Before the format was kept every match was a standard one, without a shoot-out.
  const MatchFormatParse parsed = MatchFormat::Parse(fields.format.value_or(std::string(MatchFormat::kStandardName)));
  if (!parsed.format) return {std::nullopt, "field \"format\" is not a match format"};
  const Shootout shootout = fields.shootout.value_or(Shootout{});
  const auto period = static_cast<Period>(*n[kPeriodField]);
  if (n[kAdditionalPeriodField].value_or(0) != 0 && *n[kAdditionalPeriodField] != period) {
    return {std::nullopt, "field \"additionalPeriod\" is neither 0 nor field \"period\""};
  }
  if (n[kShootoutFirstField].value_or(0) != 0 && !shootout.begun) {
    return {std::nullopt, "field \"shootoutFirst\" is not 0 with a null shoot-out"};
  }
  if (std::string error = CheckAgainstFormat(period, shootout, PeriodLogRead(fields),
                                             *parsed.format);
      !error.empty()) {
    return {std::nullopt, error};
  }
  std::string error;
  std::optional<std::shared_ptr<const MatchEvents>> events = EventsRead(fields, error);
  if (!events) return {std::nullopt, error};
  // Every value has been checked against a range that fits its 32-bit field.
  MatchState match{period, *n[kStartField], static_cast<std::int32_t>(*n[4]), static_cast<std::int32_t>(*n[5]),
                   static_cast<std::int32_t>(*n[6])};
  match.startUtcOffset = n[kOffsetField].value_or(0) * kTicksPerSecond;
  // Before the period was kept the minutes showed in whatever period ran.
  match.additionalPeriod = static_cast<Period>(n[kAdditionalPeriodField].value_or(period));
  match.shootout = shootout;
  match.shootout.tossed = static_cast<int>(n[kShootoutFirstField].value_or(0));
  const MatchTeams teams = fields.teams.value_or(MatchTeams{});
  if (!teams.Empty()) match.teams = std::make_shared<const MatchTeams>(teams);
  match.events = std::move(*events);
  return {match, {}, *n[kVersionField] >= kOffsetVersion, parsed.format->Name()};
}

}  // namespace velmarch
