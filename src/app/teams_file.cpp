#include "teams_file.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <limits>
#include <utility>

#include "durable_file.h"
#include "system_file.h"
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
enum class Place { kOutside, kFile, kTeam, kSquad, kPlayer, kEnd };

constexpr std::array<std::string_view, 2> kFileMembers{"home", "away"};
// A team's texts, then its squad.
constexpr std::array<std::string_view, kTeamTextMembers.size() + 1> kTeamMembers = [] {
  std::array<std::string_view, kTeamTextMembers.size() + 1> names{};
  for (std::size_t i = 0; i < kTeamTextMembers.size(); ++i) names[i] = kTeamTextMembers[i].name;
  names.back() = kSquadMember;
  return names;
}();
constexpr std::array<std::string_view, 2> kPlayerMembers{kNumberMember, kNameMember};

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
      return Refuse(Quoted() + (m_member == kSquadMember ? " must be a list of players" : " must be a string"));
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
  if (m_place == Place::kFile) {
    m_place = Place::kTeam;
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
    return true;
  }
  for (std::size_t i = 0; i < kFileMembers.size(); ++i) {
    if ((m_fileSeen & 1u << i) == 0) {
      return RefuseAt(m_fileLine, "the file has no \"" + std::string(kFileMembers[i]) + '"');
    }
  }
  m_place = Place::kEnd;
  return true;
}

bool TeamsHandler::start_array(std::size_t) {
  if (m_place != Place::kTeam || m_member != kSquadMember) return WrongType();
  m_place = Place::kSquad;
  m_member = {};
  return true;
}

bool TeamsHandler::end_array() {
  m_place = Place::kTeam;
  return true;
}

bool TeamsHandler::string(std::string& text) {
  if (m_place == Place::kTeam && m_member != kSquadMember) return TeamText(text);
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
    file[TeamKey(number)] = std::move(members);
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
