// ReadJournalText: the journal's JSON, read by journal_json.cpp, checked member by member against
// the fields' description in journal_fields.h.
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "event_members.h"
#include "journal_fields.h"
#include "journal_format.h"
#include "journal_json.h"
#include "match_lineups.h"
#include "team_members.h"

namespace velmarch {
namespace {

using journal::FieldKind;
using journal::FieldIndex;
using journal::ItemWhat;
using journal::kFields;
using journal::MemberWhat;
using Json = nlohmann::ordered_json;
// A check of one value: passed, or the clause that refuses it ("field \"score1\" is -1, ...").
using Check = Result<void>;

// The whole number a value holds, when it is one that fits 64 bits; none for a fraction, an
// exponent or a number beyond them.
std::optional<std::int64_t> WholeOf(const Json& value) {
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return static_cast<std::int64_t>(number);
  }
  if (value.is_number_integer()) return value.get<std::int64_t>();
  return std::nullopt;
}

// Reads a whole number from lowest to highest into number.
template <typename Number>
Check ReadWhole(const Json& value, const std::string& what, std::int64_t lowest, std::int64_t highest, Number& number) {
  const std::optional<std::int64_t> whole = WholeOf(value);
  if (!whole) return Refusal{what + " is not a whole number"};
  if (*whole < lowest || *whole > highest) {
    return Refusal{what + " is " + std::to_string(*whole) + ", outside " + std::to_string(lowest) + " to " +
                   std::to_string(highest)};
  }
  number = static_cast<Number>(*whole);
  return Passed();
}

// Reads a name as CheckName takes it, for the members no earlier release kept.
Check ReadCheckedName(const Json& value, const std::string& what, std::string& name) {
  if (!value.is_string()) return Refusal{what + " is not a string"};
  if (const Check checked = CheckName(value.get_ref<const std::string&>()); !checked) {
    return Refusal{what + " " + checked.Why().sentence};
  }
  name = value.get<std::string>();
  return Passed();
}

// Reads a name as an earlier release may have kept it: a match saved then must not be set aside
// for a name that is refused today, so its bidirectional controls are dropped instead.
Check ReadName(const Json& value, const std::string& what, std::string& name) {
  if (!value.is_string()) return Refusal{what + " is not a string"};
  Result<std::string> restored = RestoredName(value.get_ref<const std::string&>());
  if (!restored) return Refusal{what + " " + restored.Why().sentence};
  name = std::move(*restored);
  return Passed();
}

// Reads a team's text of its kind: a name, or a colour "#rrggbb".
Check ReadTeamText(const Json& value, const std::string& what, const TeamTextMember& member, TeamSetup& team) {
  if (member.kind == TeamTextKind::kName) return ReadName(value, what, team.*member.field);
  if (!value.is_string() || !IsColour(value.get_ref<const std::string&>())) {
    return Refusal{what + " is not a colour \"#rrggbb\""};
  }
  team.*member.field = value.get<std::string>();
  return Passed();
}

// Reads one value of an object's member; what names the member in a refusal.
using MemberReader = std::function<Check(const std::string& name, const Json& value, const std::string& what)>;

// Reads an object of what, each member through read.
Check ReadMembers(const Json& object, const std::string& what, const MemberReader& read) {
  if (!object.is_object()) return Refusal{what + " is not an object"};
  for (const auto& [name, value] : object.items()) {
    if (Check checked = read(name, value, MemberWhat(what, name)); !checked) return checked;
  }
  return Passed();
}

// Reads a list of what (the member listName), each item through read with its number from 1.
Check ReadList(const Json& list, const std::string& what, std::string_view listName,
               const std::function<Check(std::size_t item, const Json& value, const std::string& itemWhat)>& read) {
  if (!list.is_array()) return Refusal{what + " is not a list"};
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (Check checked = read(i + 1, list[i], ItemWhat(what, listName, i + 1)); !checked) return checked;
  }
  return Passed();
}

// The refusal of the first required member not given.
Check Missing(const std::string& what, std::initializer_list<std::pair<std::string_view, bool>> required) {
  for (const auto& [name, given] : required) {
    if (!given) return Refusal{what + " has no member \"" + std::string(name) + "\""};
  }
  return Passed();
}

// The refusal of a member an object does not take.
Check Unknown(const std::string& what) { return Refusal{"unknown " + what}; }

// Reads a squad player into team's squad, refusing a number given before.
Check ReadSquadPlayer(const Json& value, const std::string& what, TeamSetup& team) {
  SquadPlayer player;
  bool numbered = false;
  bool named = false;
  Check read = ReadMembers(value, what, [&](const std::string& name, const Json& member, const std::string& quoted) {
    if (name == kNumberMember) {
      numbered = true;
      return ReadWhole(member, quoted, 1, MatchTeams::kHighestNumber, player.number);
    }
    if (name == kNameMember) {
      named = true;
      return ReadName(member, quoted, player.name);
    }
    return Unknown(quoted);
  });
  if (read) read = Missing(what, {{kNumberMember, numbered}, {kNameMember, named}});
  if (!read) return read;
  if (PlayerNumbered(team, player.number)) {
    return Refusal{what + " has number " + std::to_string(player.number) + " again"};
  }
  team.squad.push_back(std::move(player));
  return Passed();
}

// Reads a team's texts and squad.
Check ReadTeam(const Json& value, const std::string& what, TeamSetup& team) {
  return ReadMembers(value, what, [&](const std::string& name, const Json& member, const std::string& quoted) {
    if (const TeamTextMember* text = TeamTextNamed(name)) return ReadTeamText(member, quoted, *text, team);
    if (name != kSquadMember) return Unknown(quoted);
    return ReadList(member, quoted, kSquadMember, [&](std::size_t item, const Json& player, const std::string& which) {
      if (item > MatchTeams::kLargestSquad) {
        return Check(Refusal{quoted + " has more than " + std::to_string(MatchTeams::kLargestSquad) + " players"});
      }
      return ReadSquadPlayer(player, which, team);
    });
  });
}

// Reads the teams: null, or both teams.
Check ReadTeams(const Json& value, const std::string& what, MatchTeams& teams) {
  if (value.is_null()) return Passed();
  std::array<bool, 2> given{};
  Check read = ReadMembers(value, what, [&](const std::string& name, const Json& team, const std::string& quoted) {
    for (const int number : {1, 2}) {
      if (name != TeamKey(number)) continue;
      given.at(static_cast<std::size_t>(number - 1)) = true;
      return ReadTeam(team, "team \"" + name + "\" of " + what, teams.Team(number));
    }
    return Unknown(quoted);
  });
  if (read) read = Missing(what, {{TeamKey(1), given[0]}, {TeamKey(2), given[1]}});
  return read;
}

// Reads each team's counters: every one of kStatistics, none other, each within its range.
Check ReadStatistics(const Json& value, const std::string& what, MatchStatistics& statistics) {
  std::array<bool, 2> given{};
  Check read = ReadMembers(value, what, [&](const std::string& name, const Json& team, const std::string& quoted) {
    for (const int number : {1, 2}) {
      if (name != TeamKey(number)) continue;
      given.at(static_cast<std::size_t>(number - 1)) = true;
      std::array<bool, kStatistics.size()> counted{};
      const std::string teamWhat = "team \"" + name + "\" of " + what;
      Check counters = ReadMembers(team, teamWhat, [&](const std::string& counter, const Json& member,
                                                       const std::string& counterWhat) {
        const std::optional<std::size_t> index = StatisticNamed(counter);
        if (!index) return Unknown(counterWhat);
        counted.at(*index) = true;
        return ReadWhole(member, counterWhat, 0, kHighestStatistic, statistics.Value(number, *index));
      });
      for (std::size_t i = 0; counters && i < kStatistics.size(); ++i) {
        if (!counted.at(i)) counters = Refusal{teamWhat + " has no member \"" + std::string(kStatistics[i].name) + '"'};
      }
      return counters;
    }
    return Unknown(quoted);
  });
  if (read) read = Missing(what, {{TeamKey(1), given[0]}, {TeamKey(2), given[1]}});
  return read;
}

// Reads a list of squad numbers into numbers.
Check ReadNumbers(const Json& value, const std::string& what, std::string_view listName, std::vector<int>& numbers) {
  return ReadList(value, what, listName, [&](std::size_t item, const Json& number, const std::string& which) {
    if (item > MatchTeams::kLargestSquad) return Check(Refusal{what + " has more than a squad of numbers"});
    numbers.push_back(0);
    return ReadWhole(number, which, 1, MatchTeams::kHighestNumber, numbers.back());
  });
}

// Reads one team's line-up, every member required.
Check ReadLineup(const Json& value, const std::string& what, TeamSetup& team) {
  constexpr std::array<std::string_view, 4> kMembers{kLineupMember, kBenchMember, kCaptainMember, kGoalkeeperMember};
  std::array<bool, kMembers.size()> given{};
  Check read = ReadMembers(value, what, [&](const std::string& name, const Json& member, const std::string& quoted) {
    const auto found = std::ranges::find(kMembers, name);
    if (found == kMembers.end()) return Unknown(quoted);
    given.at(static_cast<std::size_t>(found - kMembers.begin())) = true;
    if (name == kLineupMember) return ReadNumbers(member, quoted, kLineupMember, team.lineup);
    if (name == kBenchMember) return ReadNumbers(member, quoted, kBenchMember, team.bench);
    return ReadWhole(member, quoted, 0, MatchTeams::kHighestNumber, name == kCaptainMember ? team.captain : team.goalkeeper);
  });
  for (std::size_t i = 0; read && i < kMembers.size(); ++i) read = Missing(what, {{kMembers[i], given[i]}});
  return read;
}

// Reads both teams' line-ups; whether they agree with the squads is checked once the teams are read.
Check ReadLineups(const Json& value, const std::string& what, MatchTeams& teams) {
  std::array<bool, 2> given{};
  Check read = ReadMembers(value, what, [&](const std::string& name, const Json& lineup, const std::string& quoted) {
    for (const int number : {1, 2}) {
      if (name != TeamKey(number)) continue;
      given.at(static_cast<std::size_t>(number - 1)) = true;
      return ReadLineup(lineup, "team \"" + name + "\" of " + what, teams.Team(number));
    }
    return Unknown(quoted);
  });
  if (read) read = Missing(what, {{TeamKey(1), given[0]}, {TeamKey(2), given[1]}});
  return read;
}

// Reads the officials, every member required, each text "" or a name.
Check ReadOfficials(const Json& value, const std::string& what, MatchOfficials& officials) {
  std::array<bool, kOfficialTextMembers.size() + 1> given{};
  Check read = ReadMembers(value, what, [&](const std::string& name, const Json& member, const std::string& quoted) {
    for (std::size_t i = 0; i < kOfficialTextMembers.size(); ++i) {
      if (name != kOfficialTextMembers[i].name) continue;
      given.at(i) = true;
      if (member.is_string() && member.get_ref<const std::string&>().empty()) return Passed();
      return ReadCheckedName(member, quoted, officials.*kOfficialTextMembers[i].field);
    }
    if (name != kAssistantsMember) return Unknown(quoted);
    given.back() = true;
    return ReadList(member, quoted, kAssistantsMember, [&](std::size_t item, const Json& assistant, const std::string& which) {
      if (item > MatchOfficials::kMostAssistants) {
        return Check(Refusal{quoted + " has more than " + std::to_string(MatchOfficials::kMostAssistants) + " names"});
      }
      officials.assistants.emplace_back();
      return ReadCheckedName(assistant, which, officials.assistants.back());
    });
  });
  for (std::size_t i = 0; read && i < kOfficialTextMembers.size(); ++i) {
    read = Missing(what, {{kOfficialTextMembers[i].name, given.at(i)}});
  }
  if (read) read = Missing(what, {{kAssistantsMember, given.back()}});
  return read;
}

// Reads a player an event names: a number, a name or both.
Check ReadEventPlayer(const Json& value, const std::string& what, EventPlayer& player) {
  Check read = ReadMembers(value, what, [&](const std::string& name, const Json& member, const std::string& quoted) {
    if (name == kNumberMember) return ReadWhole(member, quoted, 1, MatchTeams::kHighestNumber, player.number);
    if (name == kNameMember) return ReadName(member, quoted, player.name);
    return Unknown(quoted);
  });
  if (read && !player.Known()) return Refusal{what + " names no player"};
  return read;
}

// Reads one member of an event.
Check ReadEventMember(const std::string& name, const Json& value, const std::string& what, MatchEvent& event,
                      EventMarks& marks) {
  if (name == "id") return ReadWhole(value, what, 1, journal::kHighestEventId, event.id);
  if (name == "team") return ReadWhole(value, what, 1, 2, event.team);
  if (name == "type") {
    const std::optional<EventType> type =
        value.is_string() ? EventTypeNamed(value.get_ref<const std::string&>()) : std::nullopt;
    if (!type) return Refusal{what + " is not \"goal\", \"yellow\", \"red\" or \"substitution\""};
    event.type = *type;
    return Passed();
  }
  if (name == "minute") {
    if (!value.is_string() || !(value.get_ref<const std::string&>().empty() ||
                                IsEventMinute(value.get_ref<const std::string&>()))) {
      return Refusal{what + " is not a broadcast minute such as \"45+2'\""};
    }
    event.minute = value.get<std::string>();
    return Passed();
  }
  if (name == "player") return ReadEventPlayer(value, what, event.player);
  if (name == "playerOn") return ReadEventPlayer(value, what, event.playerOn);
  for (const EventMarkMember& mark : kEventMarkMembers) {
    if (name != mark.name) continue;
    if (!value.is_boolean()) return Refusal{what + " is neither true nor false"};
    event.*mark.field = value.get<bool>();
    marks.*mark.given = value.get<bool>();
    return Passed();
  }
  return Unknown(what);
}

// Reads one event: what every event has, the players and the marks its type takes.
Check ReadEvent(const Json& value, const std::string& what, MatchEvent& event) {
  EventMarks marks;
  std::array<bool, 4> given{};
  constexpr std::array<std::string_view, 4> kRequired{"id", "type", "team", "minute"};
  Check read = ReadMembers(value, what, [&](const std::string& name, const Json& member, const std::string& quoted) {
    if (const auto required = std::ranges::find(kRequired, name); required != kRequired.end()) {
      given.at(static_cast<std::size_t>(required - kRequired.begin())) = true;
    }
    return ReadEventMember(name, member, quoted, event, marks);
  });
  if (read) read = Missing(what, {{"id", given[0]}, {"type", given[1]}, {"team", given[2]}, {"minute", given[3]}});
  if (!read) return read;
  if (const Check checked = CheckMarks(event.type, marks); !checked) {
    return Refusal{what + ": " + checked.Why().sentence};
  }
  return Passed();
}

// Reads the events: ids rising, and no more of them than the console keeps.
Check ReadEvents(const Json& value, const std::string& what, std::vector<MatchEvent>& events) {
  std::array<int, 2> goals{};
  std::size_t others = 0;
  return ReadList(value, what, "events", [&](std::size_t, const Json& item, const std::string& which) -> Check {
    MatchEvent event;
    if (Check read = ReadEvent(item, which, event); !read) return read;
    if (!events.empty() && event.id <= events.back().id) {
      return Refusal{which + " has id " + std::to_string(event.id) + ", not above the id before it"};
    }
    if (event.type == EventType::kGoal && ++goals.at(static_cast<std::size_t>(event.team - 1)) > kHighestScore) {
      return Refusal{what + " has more than " + std::to_string(kHighestScore) + " goals of team " +
                     std::to_string(event.team)};
    }
    if (event.type != EventType::kGoal && ++others > MatchEvents::kMostOtherEvents) {
      return Refusal{what + " has more than " + std::to_string(MatchEvents::kMostOtherEvents) +
                     " cards and substitutions"};
    }
    events.push_back(std::move(event));
    return Passed();
  });
}

// Reads one row of the period log; whether it has the members of version 6 is told in withEnd.
// The journal's version may come after the log, so the version's need of them is checked later.
Check ReadKickOff(const Json& value, const std::string& what, PeriodKickOff& row, bool& withEnd) {
  std::array<std::optional<std::int64_t>, journal::kKickOffMembers.size()> numbers{};
  std::array<bool, journal::kKickOffMembers.size()> given{};
  Check read = ReadMembers(value, what, [&](const std::string& name, const Json& member, const std::string& quoted) {
    for (std::size_t i = 0; i < journal::kKickOffMembers.size(); ++i) {
      const journal::KickOffMember& field = journal::kKickOffMembers[i];
      if (field.name != name) continue;
      given.at(i) = true;
      if (field.nullable && member.is_null()) return Passed();
      std::int64_t number = 0;
      Check whole = ReadWhole(member, quoted, field.lowest, field.highest, number);
      numbers.at(i) = number;
      return whole;
    }
    return Unknown(quoted);
  });
  withEnd = false;
  for (std::size_t i = 0; i < given.size(); ++i) {
    withEnd = withEnd || (given.at(i) && journal::kKickOffMembers.at(i).since == journal::kPeriodLogVersion);
  }
  for (std::size_t i = 0; read && i < given.size(); ++i) {
    const bool needed = journal::kKickOffMembers.at(i).since < journal::kPeriodLogVersion || withEnd;
    if (needed) read = Missing(what, {{journal::kKickOffMembers.at(i).name, given.at(i)}});
  }
  if (!read) return read;
  const auto number = [&](std::size_t i) { return numbers.at(i).value_or(0); };
  row = {static_cast<Period>(number(0)), number(1), number(2) * kTicksPerSecond, numbers[3],
         number(4) * kTicksPerSecond, static_cast<std::int32_t>(number(5)), static_cast<std::int32_t>(number(6)),
         static_cast<std::int32_t>(number(7))};
  return Passed();
}

// Reads the period log, one row a period at most, counting the rows with the members of version 6.
Check ReadKickOffs(const Json& value, const std::string& what, std::vector<PeriodKickOff>& kickOffs,
                   std::size_t& withEnds) {
  return ReadList(value, what, "kickOffs", [&](std::size_t, const Json& item, const std::string& which) -> Check {
    PeriodKickOff row;
    bool withEnd = false;
    if (Check read = ReadKickOff(item, which, row, withEnd); !read) return read;
    if (withEnd) ++withEnds;
    if (std::ranges::find(kickOffs, row.period, &PeriodKickOff::period) != kickOffs.end()) {
      return Refusal{which + " is a second one of period " + std::to_string(row.period)};
    }
    kickOffs.push_back(row);
    return Passed();
  });
}

// The kick a text written by KickText stands for.
std::optional<Kick> KickNamed(std::string_view text) {
  if (text.size() < 2 || (text[0] != '1' && text[0] != '2') || text[1] != ' ') return std::nullopt;
  const std::optional<KickResult> result = KickResultNamed(text.substr(2));
  if (!result) return std::nullopt;
  return Kick{text[0] - '0', *result};
}

// Reads the shoot-out: null, or a list of kicks, at most Shootout::kMostKicksPerTeam a team: any
// order and any results, since a corrected kick can leave kicks after a decision.
Check ReadShootout(const Json& value, const std::string& what, Shootout& shootout) {
  if (value.is_null()) return Passed();
  if (!value.is_array()) return Refusal{what + " is neither null nor a list of kicks"};
  shootout.begun = true;
  return ReadList(value, what, "shootout", [&](std::size_t, const Json& item, const std::string& which) -> Check {
    const std::optional<Kick> kick = item.is_string() ? KickNamed(item.get_ref<const std::string&>()) : std::nullopt;
    if (!kick) return Refusal{which + " is not \"1 scored\", \"1 missed\", \"2 scored\" or \"2 missed\""};
    shootout.kicks.push_back(*kick);
    if (!IsKeepableShootout(shootout)) {
      return Refusal{what + " has more than " + std::to_string(Shootout::kMostKicksPerTeam) + " kicks of team " +
                     std::to_string(kick->team)};
    }
    return Passed();
  });
}

// What has been read: whether each field was given, a value per whole number, the texts, the
// shoot-out, the teams (empty ones for null), the events and the kick-offs.
struct Fields {
  std::array<bool, kFields.size()> given{};
  std::array<std::int64_t, kFields.size()> numbers{};
  std::array<std::string, kFields.size()> texts{};
  Shootout shootout;
  MatchTeams teams;
  std::vector<MatchEvent> events;
  std::vector<PeriodKickOff> kickOffs;
  MatchStatistics statistics;
  // How many rows of the log have the members version 6 added.
  std::size_t kickOffsWithEnds = 0;

  // The whole number of the field called name, or fallback where the journal's version lacks it.
  std::int64_t Number(std::string_view name, std::int64_t fallback = 0) const {
    const std::size_t i = FieldIndex(name);
    return given.at(i) ? numbers.at(i) : fallback;
  }
};

// Reads one field's value into fields.
Check ReadField(std::size_t i, const Json& value, Fields& fields) {
  const journal::Field& field = kFields.at(i);
  const std::string what = MemberWhat("", field.name);
  fields.given.at(i) = true;
  switch (field.kind) {
    case FieldKind::kWhole:
      if (i == FieldIndex("version")) {
        const std::optional<std::int64_t> version = WholeOf(value);
        if (version && (*version < kOldestJournalVersion || *version > kJournalVersion)) {
          return Refusal{"it is version " + std::to_string(*version) + ", this program reads versions " +
                         std::to_string(kOldestJournalVersion) + " to " + std::to_string(kJournalVersion)};
        }
      }
      return ReadWhole(value, what, field.lowest, field.highest, fields.numbers.at(i));
    case FieldKind::kText:
      if (!value.is_string()) return Refusal{what + " is not a plain string"};
      fields.texts.at(i) = value.get<std::string>();
      return Passed();
    case FieldKind::kShootout:
      return ReadShootout(value, what, fields.shootout);
    case FieldKind::kTeams:
      return ReadTeams(value, what, fields.teams);
    case FieldKind::kEvents:
      return ReadEvents(value, what, fields.events);
    case FieldKind::kKickOffs:
      return ReadKickOffs(value, what, fields.kickOffs, fields.kickOffsWithEnds);
    case FieldKind::kStatistics:
      return ReadStatistics(value, what, fields.statistics);
    case FieldKind::kLineups:
      return ReadLineups(value, what, fields.teams);
    case FieldKind::kOfficials:
      return ReadOfficials(value, what, fields.teams.officials);
  }
  return Passed();
}

// Whether a field that came with version since is there exactly when a journal of version has it.
Check CheckPresence(std::string_view name, bool present, int since, std::int64_t version) {
  const std::string quoted = '"' + std::string(name) + '"';
  if (present && version < since) return Refusal{"unknown field " + quoted + " in version " + std::to_string(version)};
  if (!present && version >= since) return Refusal{"field " + quoted + " is missing"};
  return Passed();
}

// The order in which the fields a version lacks or needs are named: the whole numbers, then the
// others, so that a journal refused for more than one says the same first reason as it always has.
constexpr std::array<std::string_view, kFields.size()> kPresenceOrder{
    "version",  "period", "start",    "startUtcOffsetSeconds", "score1", "score2", "additionalMinutes", "lastEventId",
    "additionalPeriod", "shootoutFirst", "startLocal", "format", "shootout", "teams", "events", "kickOffs", "statistics",
    "lineups", "match"};

// Whether every field the version has is there, and no other.
Check CheckFieldsOfVersion(const Fields& fields) {
  if (!fields.given[FieldIndex("version")]) return Refusal{"field \"version\" is missing"};
  const std::int64_t version = fields.Number("version");
  for (const std::string_view name : kPresenceOrder) {
    const std::size_t i = FieldIndex(name);
    if (Check present = CheckPresence(name, fields.given.at(i), kFields.at(i).since, version); !present) return present;
  }
  if (version < journal::kPeriodLogVersion && fields.kickOffsWithEnds != 0) {
    return Refusal{"field \"kickOffs\" has a period's end in version " + std::to_string(version)};
  }
  if (version >= journal::kPeriodLogVersion && fields.kickOffsWithEnds != fields.kickOffs.size()) {
    return Refusal{"field \"kickOffs\" has a row without \"end\" and the members that came with it"};
  }
  return Passed();
}

// Whether the period, the shoot-out and the kick-offs are ones a match of format can have: the
// shoot-out begins with its period and goes when a period with a clock starts.
Check CheckAgainstFormat(Period period, const Shootout& shootout, const std::vector<PeriodKickOff>& kickOffs,
                         const MatchFormat& format) {
  const std::string match = " for a " + format.Name() + " match";
  if (period > format.LastPeriod()) {
    return Refusal{"field \"period\" is " + std::to_string(period) + ", outside 0 to " +
                   std::to_string(format.LastPeriod()) + match};
  }
  if (shootout.begun && !format.HasPenalties()) return Refusal{"field \"shootout\" is not null" + match};
  if (format.IsShootout(period) && !shootout.begun) {
    return Refusal{"field \"shootout\" is null in the shoot-out's period"};
  }
  if (shootout.begun && format.IsRunning(period) && !format.IsShootout(period)) {
    return Refusal{"field \"shootout\" is not null in a period with a clock"};
  }
  for (const PeriodKickOff& row : kickOffs) {
    if (row.period > format.LastPeriod()) {
      return Refusal{"field \"kickOffs\" has period " + std::to_string(row.period) + ", outside 1 to " +
                     std::to_string(format.LastPeriod()) + match};
    }
  }
  return Passed();
}

// The format the journal was kept for, once the fields agree with each other and with it: the
// readable start with the start, the minutes with the period, the coin toss with the shoot-out, the
// period, the shoot-out and the kick-offs with the format, and no event id above the last one given
// (or the next event would take one of theirs).
Result<MatchFormat> CheckTogether(const Fields& fields) {
  if (fields.texts[FieldIndex("startLocal")] != journal::LocalText(fields.Number("start"))) {
    return Refusal{"field \"startLocal\" does not match field \"start\""};
  }
  // Before the format was kept every match was a standard one, without a shoot-out.
  const std::size_t format = FieldIndex("format");
  MatchFormatParse parsed =
      MatchFormat::Parse(fields.given[format] ? fields.texts[format] : std::string(MatchFormat::kStandardName));
  if (!parsed) return Refusal{"field \"format\" is not a match format"};
  const std::int64_t period = fields.Number("period");
  if (fields.Number("additionalPeriod") != 0 && fields.Number("additionalPeriod") != period) {
    return Refusal{"field \"additionalPeriod\" is neither 0 nor field \"period\""};
  }
  if (fields.Number("shootoutFirst") != 0 && !fields.shootout.begun) {
    return Refusal{"field \"shootoutFirst\" is not 0 with a null shoot-out"};
  }
  if (Check fits = CheckAgainstFormat(static_cast<Period>(period), fields.shootout, fields.kickOffs, *parsed);
      !fits) {
    return fits.Why();
  }
  for (const int team : {1, 2}) {
    if (const Check lineup = CheckLineup(fields.teams.Team(team)); !lineup) {
      return Refusal{"field \"lineups\" team \"" + std::string(TeamKey(team)) + "\" " + lineup.Why().sentence};
    }
  }
  if (!fields.events.empty() && fields.events.back().id > fields.Number("lastEventId")) {
    return Refusal{"field \"events\" has id " + std::to_string(fields.events.back().id) +
                   ", above field \"lastEventId\""};
  }
  return std::move(*parsed);
}

// The match the checked fields hold. Every value has been checked against a range that fits its field.
MatchState MatchOf(Fields fields) {
  const auto period = static_cast<Period>(fields.Number("period"));
  MatchState match{period, fields.Number("start"), static_cast<std::int32_t>(fields.Number("score1")),
                   static_cast<std::int32_t>(fields.Number("score2")),
                   static_cast<std::int32_t>(fields.Number("additionalMinutes"))};
  match.startUtcOffset = fields.Number("startUtcOffsetSeconds") * kTicksPerSecond;
  // Before the period was kept the minutes showed in whatever period ran.
  match.additionalPeriod = static_cast<Period>(fields.Number("additionalPeriod", period));
  match.shootout = std::move(fields.shootout);
  match.shootout.tossed = static_cast<int>(fields.Number("shootoutFirst"));
  if (!fields.teams.Empty()) match.teams = std::make_shared<const MatchTeams>(std::move(fields.teams));
  // Events that hold nothing, with no id given and no period kicked off, read as null.
  MatchEvents events{std::move(fields.events), static_cast<int>(fields.Number("lastEventId")),
                     std::move(fields.kickOffs)};
  if (events != MatchEvents{}) match.events = std::make_shared<const MatchEvents>(std::move(events));
  match.statistics = fields.statistics;
  return match;
}

// Reads every field in the order written, then checks them together.
Result<Fields> ReadFields(const Json& document) {
  Fields fields;
  for (const auto& [name, value] : document.items()) {
    const std::size_t i = FieldIndex(name);
    if (i == kFields.size()) return Refusal{"unknown field \"" + name + '"'};
    if (Check read = ReadField(i, value, fields); !read) return read.Why();
  }
  if (Check present = CheckFieldsOfVersion(fields); !present) return present.Why();
  return fields;
}

}  // namespace

Result<JournalReading> ReadJournalText(std::string_view text) {
  const Result<Json> document = journal::ReadJournalJson(text);
  if (!document) return document.Why();
  Result<Fields> fields = ReadFields(*document);
  if (!fields) return fields.Why();
  const Result<MatchFormat> format = CheckTogether(*fields);
  if (!format) return format.Why();
  const bool offsetKnown = fields->Number("version") >= journal::kOffsetVersion;
  return JournalReading{MatchOf(std::move(*fields)), offsetKnown, format->Name()};
}

}  // namespace velmarch
