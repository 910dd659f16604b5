#include "teams_file.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "durable_file.h"
#include "system_file.h"
#include "match_lineups.h"
#include "team_members.h"

namespace velmarch {
namespace {

bool IsJsonSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// How far the parser has read: the line it is on, and the line of the last character read that is
// not white space, which is where the key or the value just read ends (a string holds no line end).
struct TextPosition {
  int line = 1;
  int tokenLine = 1;
};

// An input iterator over the text that keeps a TextPosition up to date as the parser reads it: the
// parser's SAX events carry no position of their own.
class CountingIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  CountingIterator(const char* at, TextPosition* position) : m_at(at), m_position(position) {}

  reference operator*() const { return *m_at; }
  CountingIterator& operator++() {
    if (*m_at == '\n') {
      ++m_position->line;
    } else if (!IsJsonSpace(*m_at)) {
      m_position->tokenLine = m_position->line;
    }
    ++m_at;
    return *this;
  }
  CountingIterator operator++(int) {
    CountingIterator before = *this;
    ++*this;
    return before;
  }
  friend bool operator==(const CountingIterator& a, const CountingIterator& b) { return a.m_at == b.m_at; }

 private:
  const char* m_at;
  TextPosition* m_position;
};

// The objects of the file and the members each takes, in the order the refusal lists them.
// kNumbers is a line-up's or a bench's list, kOfficials the "match" object, kAssistants its list.
enum class Place { kOutside, kFile, kTeam, kSquad, kPlayer, kNumbers, kOfficials, kAssistants, kEnd };

// The teams, which the file must give, then the officials, which it may.
constexpr std::array<std::string_view, 3> kFileMembers{"home", "away", kOfficialsMember};
constexpr std::size_t kRequiredFileMembers = 2;
// A team's texts, then its squad and its line-up.
constexpr std::array<std::string_view, kTeamTextMembers.size() + 5> kTeamMembers = [] {
  std::array<std::string_view, kTeamTextMembers.size() + 5> names{};
  for (std::size_t i = 0; i < kTeamTextMembers.size(); ++i) names[i] = kTeamTextMembers[i].name;
  const std::array<std::string_view, 5> rest{kSquadMember, kLineupMember, kBenchMember, kCaptainMember,
                                             kGoalkeeperMember};
  for (std::size_t i = 0; i < rest.size(); ++i) names[kTeamTextMembers.size() + i] = rest[i];
  return names;
}();
constexpr std::array<std::string_view, 2> kPlayerMembers{kNumberMember, kNameMember};
constexpr std::array<std::string_view, kOfficialTextMembers.size() + 1> kOfficialsMembers = [] {
  std::array<std::string_view, kOfficialTextMembers.size() + 1> names{};
  for (std::size_t i = 0; i < kOfficialTextMembers.size(); ++i) names[i] = kOfficialTextMembers[i].name;
  names.back() = kAssistantsMember;
  return names;
}();

// Whether a team's member is a list of squad numbers, or one squad number.
bool IsNumberList(std::string_view member) { return member == kLineupMember || member == kBenchMember; }
bool IsNamedNumber(std::string_view member) { return member == kCaptainMember || member == kGoalkeeperMember; }

// "a squad number from 1 to 99", as a refusal asks for one.
std::string SquadNumberClause() {
  return "a squad number from 1 to " + std::to_string(MatchTeams::kHighestNumber);
}

// "\"name\", \"short\" and \"squad\"", as a refusal lists the members an object takes.
template <std::size_t N>
std::string MemberList(const std::array<std::string_view, N>& members) {
  std::string list;
  for (std::size_t i = 0; i < N; ++i) {
    if (i > 0) list += i + 1 == N ? " and " : ", ";
    list += '"' + std::string(members[i]) + '"';
  }
  return list;
}

// A member name as typed, when it is short printable ASCII that can be shown as it is; a refusal
// never repeats anything else of the file.
bool Showable(std::string_view name) {
  if (name.empty() || name.size() > MatchTeams::kLongestName) return false;
  for (const char c : name) {
    if (c < ' ' || c > '~' || c == '"' || c == '\\') return false;
  }
  return true;
}

// The reason of a syntax error from the parser's message, without the text it last read.
std::string SyntaxReason(std::string_view message) {
  if (message.find("ill-formed UTF-8") != std::string_view::npos) {
    return "the text is not UTF-8 (save the file as UTF-8)";
  }
  const std::size_t begin = message.find("syntax error");
  if (begin == std::string_view::npos) return "the text is not JSON";
  message.remove_prefix(begin);
  return std::string(message.substr(0, message.find("; last read:")));
}

// Takes the parser's events in order and builds the teams, stopping at the first thing refused.
class TeamsHandler : public nlohmann::json_sax<nlohmann::json> {
 public:
  explicit TeamsHandler(const TextPosition& position) : m_position(position) {}

  // The teams read, or the refusal.
  TeamsReading Result() && {
    if (!m_reason.empty()) return {std::nullopt, m_line, std::move(m_reason)};
    return {std::move(m_teams), 0, {}};
  }

  bool null() override { return WrongType(); }
  bool boolean(bool) override { return WrongType(); }
  bool number_integer(std::int64_t value) override { return Number(value); }
  bool number_unsigned(std::uint64_t value) override {
    return Number(static_cast<std::int64_t>(std::min<std::uint64_t>(value, std::numeric_limits<std::int64_t>::max())));
  }
  bool number_float(double, const std::string&) override { return WrongType(); }
  bool binary(nlohmann::json::binary_t&) override { return WrongType(); }
  bool string(std::string& text) override;
  bool start_object(std::size_t) override;
  bool key(std::string& name) override;
  bool end_object() override;
  bool start_array(std::size_t) override;
  bool end_array() override;
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
    return Refuse(SyntaxReason(error.what()));
  }

 private:
  // Notes the reason at the line just read; always false, which ends the parse.
  bool Refuse(std::string reason) { return RefuseAt(m_position.tokenLine, std::move(reason)); }
  bool RefuseAt(int line, std::string reason) {
    m_line = line;
    m_reason = std::move(reason);
    return false;
  }
  // Refuses a value of a kind the member, or the place, cannot take.
  bool WrongType();
  // Takes a key of the object at m_place from its members; seen holds the ones already given.
  template <std::size_t N>
  bool Member(std::string_view name, const std::array<std::string_view, N>& members, unsigned& seen,
              std::string_view taker);
  // A shirt number's value.
  bool Number(std::int64_t value);
  // A team's text member's value.
  bool TeamText(const std::string& text);
  // An officials' text, or an assistant's name.
  bool OfficialText(std::string& text);
  // A line-up's, a bench's, a captain's or a goalkeeper's squad number.
  bool LineupNumber(int number);
  // Refuses the team's line-up at the line of its first fault, if it has one.
  bool CheckTeamLineup();
  TeamSetup& Team() { return m_teams.Team(m_team); }
  std::string Quoted() const { return '"' + std::string(m_member) + '"'; }

  const TextPosition& m_position;
  Place m_place = Place::kOutside;
  // The member whose value comes next; empty when a key or the end of the object comes.
  std::string_view m_member;
  // The members given so far in the file, the team and the player, one bit each.
  unsigned m_fileSeen = 0;
  unsigned m_teamSeen = 0;
  unsigned m_playerSeen = 0;
  unsigned m_officialsSeen = 0;
  // The list of squad numbers being read ("lineup" or "bench").
  std::string_view m_list;
  // The lines of the team's line-up, bench, captain and goalkeeper, for the refusal of a fault.
  std::vector<int> m_lineupLines;
  std::vector<int> m_benchLines;
  int m_captainLine = 0;
  int m_goalkeeperLine = 0;
  // Where the file's, the team's and the player's objects began, for what is missing from them.
  int m_fileLine = 0;
  int m_teamLine = 0;
  int m_playerLine = 0;
  int m_team = 1;
  SquadPlayer m_player;
  MatchTeams m_teams;
  int m_line = 0;
  std::string m_reason;
};

bool TeamsHandler::WrongType() {
  switch (m_place) {
    case Place::kOutside:
      return Refuse("the file must hold one JSON object with " + MemberList(kFileMembers));
    case Place::kFile:
      return Refuse(Quoted() + " must be an object");
    case Place::kTeam:
      if (m_member == kSquadMember) return Refuse(Quoted() + " must be a list of players");
      if (IsNumberList(m_member)) return Refuse(Quoted() + " must be a list of squad numbers");
      if (IsNamedNumber(m_member)) return Refuse(Quoted() + " must be " + SquadNumberClause());
      return Refuse(Quoted() + " must be a string");
    case Place::kNumbers:
      return Refuse("each of \"" + std::string(m_list) + "\" must be " + SquadNumberClause());
    case Place::kOfficials:
      return Refuse(Quoted() + (m_member == kAssistantsMember ? " must be a list of names" : " must be a string"));
    case Place::kAssistants:
      return Refuse("each of \"assistants\" must be a string");
    case Place::kSquad:
      return Refuse("each player of \"squad\" must be an object");
    case Place::kPlayer:
      return Refuse(m_member == kNumberMember ? "\"number\" must be a whole number from 1 to " +
                                               std::to_string(MatchTeams::kHighestNumber)
                                         : "\"name\" must be a string");
    case Place::kEnd:
      break;
  }
  return Refuse("the text is not JSON");
}

template <std::size_t N>
bool TeamsHandler::Member(std::string_view name, const std::array<std::string_view, N>& members, unsigned& seen,
                          std::string_view taker) {
  for (std::size_t i = 0; i < N; ++i) {
    if (members[i] != name) continue;
    if ((seen & 1u << i) != 0) return Refuse('"' + std::string(name) + "\" is given twice");
    seen |= 1u << i;
    m_member = members[i];
    return true;
  }
  const std::string typed = Showable(name) ? "unknown member \"" + std::string(name) + "\"" : "an unknown member";
  return Refuse(typed + " (" + std::string(taker) + " takes " + MemberList(members) + ")");
}

bool TeamsHandler::key(std::string& name) {
  switch (m_place) {
    case Place::kFile:
      return Member(name, kFileMembers, m_fileSeen, "the file");
    case Place::kTeam:
      return Member(name, kTeamMembers, m_teamSeen, "a team");
    case Place::kPlayer:
      return Member(name, kPlayerMembers, m_playerSeen, "a player");
    case Place::kOfficials:
      return Member(name, kOfficialsMembers, m_officialsSeen, "\"match\"");
    default:
      return Refuse("the text is not JSON");
  }
}

bool TeamsHandler::start_object(std::size_t) {
  if (m_place == Place::kOutside) {
    m_place = Place::kFile;
    m_fileLine = m_position.tokenLine;
    return true;
  }
  if (m_place == Place::kFile && m_member == kOfficialsMember) {
    m_place = Place::kOfficials;
    m_member = {};
    return true;
  }
  if (m_place == Place::kFile) {
    m_place = Place::kTeam;
    m_lineupLines.clear();
    m_benchLines.clear();
    m_team = m_member == "home" ? 1 : 2;
    m_teamSeen = 0;
    m_teamLine = m_position.tokenLine;
    m_member = {};
    return true;
  }
  if (m_place == Place::kSquad) {
    if (Team().squad.size() == MatchTeams::kLargestSquad) {
      return Refuse("\"squad\" has more than " + std::to_string(MatchTeams::kLargestSquad) + " players");
    }
    m_place = Place::kPlayer;
    m_playerSeen = 0;
    m_player = {};
    m_playerLine = m_position.tokenLine;
    return true;
  }
  return WrongType();
}

bool TeamsHandler::end_object() {
  if (m_place == Place::kPlayer) {
    if (m_playerSeen != 3u) return RefuseAt(m_playerLine, "a player needs a \"number\" and a \"name\"");
    Team().squad.push_back(std::move(m_player));
    m_place = Place::kSquad;
    return true;
  }
  if (m_place == Place::kTeam) {
    for (std::size_t i = 0; i < kTeamTextMembers.size(); ++i) {
      if (kTeamTextMembers[i].required && (m_teamSeen & 1u << i) == 0) {
        return RefuseAt(m_teamLine, '"' + std::string(TeamKey(m_team)) + "\" needs a \"" +
                                        std::string(kTeamTextMembers[i].name) + '"');
      }
    }
    m_place = Place::kFile;
    return CheckTeamLineup();
  }
  if (m_place == Place::kOfficials) {
    m_place = Place::kFile;
    return true;
  }
  for (std::size_t i = 0; i < kRequiredFileMembers; ++i) {
    if ((m_fileSeen & 1u << i) == 0) {
      return RefuseAt(m_fileLine, "the file has no \"" + std::string(kFileMembers[i]) + '"');
    }
  }
  m_place = Place::kEnd;
  return true;
}

bool TeamsHandler::start_array(std::size_t) {
  if (m_place == Place::kTeam && m_member == kSquadMember) {
    m_place = Place::kSquad;
  } else if (m_place == Place::kTeam && IsNumberList(m_member)) {
    m_place = Place::kNumbers;
    m_list = m_member;
  } else if (m_place == Place::kOfficials && m_member == kAssistantsMember) {
    m_place = Place::kAssistants;
  } else {
    return WrongType();
  }
  m_member = {};
  return true;
}

bool TeamsHandler::end_array() {
  if (m_place == Place::kAssistants) {
    m_place = Place::kOfficials;
    return true;
  }
  if (m_place == Place::kNumbers && m_list == kLineupMember && Team().lineup.empty()) {
    return Refuse("\"lineup\" must list 1 to " + std::to_string(kLargestLineup) + " players");
  }
  m_place = Place::kTeam;
  return true;
}

bool TeamsHandler::CheckTeamLineup() {
  const std::optional<LineupFault> fault = FindLineupFault(Team());
  if (!fault) return true;
  int line = m_teamLine;
  if (fault->member == kLineupMember) line = m_lineupLines.at(fault->index);
  if (fault->member == kBenchMember) line = m_benchLines.at(fault->index);
  if (fault->member == kCaptainMember) line = m_captainLine;
  if (fault->member == kGoalkeeperMember) line = m_goalkeeperLine;
  return RefuseAt(line, '"' + std::string(fault->member) + "\": " + fault->reason);
}

bool TeamsHandler::LineupNumber(int number) {
  TeamSetup& team = Team();
  const int line = m_position.tokenLine;
  if (m_place == Place::kNumbers) {
    const bool starts = m_list == kLineupMember;
    (starts ? team.lineup : team.bench).push_back(number);
    (starts ? m_lineupLines : m_benchLines).push_back(line);
    // A list longer than a squad can fill is refused at once, before the file runs on.
    if (team.lineup.size() > kLargestLineup || team.bench.size() > MatchTeams::kLargestSquad) return CheckTeamLineup();
    return true;
  }
  const bool captain = m_member == kCaptainMember;
  (captain ? team.captain : team.goalkeeper) = number;
  (captain ? m_captainLine : m_goalkeeperLine) = line;
  m_member = {};
  return true;
}

bool TeamsHandler::OfficialText(std::string& text) {
  if (const auto checked = CheckName(text); !checked) {
    return Refuse((m_place == Place::kAssistants ? std::string("each of \"assistants\"") : Quoted()) + " " +
                  checked.Why().sentence);
  }
  MatchOfficials& officials = m_teams.officials;
  if (m_place == Place::kOfficials) {
    officials.*OfficialTextNamed(m_member)->field = std::move(text);
    m_member = {};
    return true;
  }
  if (officials.assistants.size() == MatchOfficials::kMostAssistants) {
    return Refuse("\"assistants\" names more than " + std::to_string(MatchOfficials::kMostAssistants) + " officials");
  }
  officials.assistants.push_back(std::move(text));
  return true;
}

bool TeamsHandler::string(std::string& text) {
  if (m_place == Place::kTeam && TeamTextNamed(m_member)) return TeamText(text);
  if ((m_place == Place::kOfficials && m_member != kAssistantsMember) || m_place == Place::kAssistants) {
    return OfficialText(text);
  }
  if (m_place != Place::kPlayer || m_member != kNameMember) return WrongType();
  if (const auto checked = CheckName(text); !checked) return Refuse("\"name\" " + checked.Why().sentence);
  m_player.name = std::move(text);
  m_member = {};
  return true;
}

bool TeamsHandler::TeamText(const std::string& text) {
  const TeamTextMember& member = *TeamTextNamed(m_member);
  if (const auto checked = CheckTeamText(member.kind, text); !checked) {
    return Refuse(Quoted() + " " + checked.Why().sentence);
  }
  Team().*member.field = text;
  m_member = {};
  return true;
}

bool TeamsHandler::Number(std::int64_t value) {
  if (m_place == Place::kNumbers || (m_place == Place::kTeam && IsNamedNumber(m_member))) {
    if (!IsSquadNumber(value)) return WrongType();
    return LineupNumber(static_cast<int>(value));
  }
  if (m_place != Place::kPlayer || m_member != kNumberMember) return WrongType();
  if (!IsSquadNumber(value)) return WrongType();
  const int number = static_cast<int>(value);
  if (PlayerNumbered(Team(), number)) return Refuse("number " + std::to_string(number) + " is given to two players");
  m_player.number = number;
  m_member = {};
  return true;
}

}  // namespace

TeamsReading ReadTeamsText(std::string_view text) {
  if (text.size() > kLargestTeamsFile) {
    return {std::nullopt, 0, "it is larger than " + std::to_string(kLargestTeamsFile) + " bytes"};
  }
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return {std::nullopt, 0, "the file is empty"};
  TextPosition position;
  TeamsHandler handler(position);
  nlohmann::json::sax_parse(CountingIterator(text.data(), &position),
                            CountingIterator(text.data() + text.size(), &position), &handler);
  return std::move(handler).Result();
}

std::string TeamsFileText(const MatchTeams& teams) {
  nlohmann::ordered_json file = nlohmann::ordered_json::object();
  for (const int number : {1, 2}) {
    const TeamSetup& team = teams.Team(number);
    nlohmann::ordered_json members = nlohmann::ordered_json::object();
    for (const TeamTextMember& member : kTeamTextMembers) {
      if (!(team.*member.field).empty()) members[member.name] = team.*member.field;
    }
    if (!team.squad.empty()) {
      nlohmann::ordered_json& squad = members[kSquadMember] = nlohmann::ordered_json::array();
      for (const SquadPlayer& player : team.squad) {
        squad.push_back({{kNumberMember, player.number}, {kNameMember, player.name}});
      }
    }
    if (!team.lineup.empty()) members[kLineupMember] = team.lineup;
    if (!team.bench.empty()) members[kBenchMember] = team.bench;
    if (team.captain != 0) members[kCaptainMember] = team.captain;
    if (team.goalkeeper != 0) members[kGoalkeeperMember] = team.goalkeeper;
    file[TeamKey(number)] = std::move(members);
  }
  if (teams.officials != MatchOfficials{}) {
    nlohmann::ordered_json officials = nlohmann::ordered_json::object();
    for (const OfficialTextMember& member : kOfficialTextMembers) {
      if (!(teams.officials.*member.field).empty()) officials[member.name] = teams.officials.*member.field;
    }
    if (!teams.officials.assistants.empty()) officials[kAssistantsMember] = teams.officials.assistants;
    file[kOfficialsMember] = std::move(officials);
  }
  return file.dump(2) + "\n";
}

TeamsLoad LoadTeamsFile(const std::filesystem::path& file) {
  const std::string name = PathText(file);
  const Result<std::string> text = ReadSmallFile(file, kLargestTeamsFile);
  if (!text) return Refusal{name + ": " + text.Why().sentence};
  TeamsReading reading = ReadTeamsText(*text);
  if (!reading.teams) {
    const std::string where = reading.line > 0 ? " line " + std::to_string(reading.line) : "";
    return Refusal{name + where + ": " + reading.reason};
  }
  return std::move(*reading.teams);
}

}  // namespace velmarch
