#include "journal_json.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "journal_fields.h"
#include "match_lineups.h"

namespace velmarch::journal {
namespace {

using Json = nlohmann::ordered_json;

// The journal never nests deeper: the object, the events, an event, its player.
constexpr std::size_t kDeepestNesting = 5;

// What the lexer has read so far beyond its tokens: whether the string it read last held an
// escape, and which, and whether a number began with a zero before another digit.
struct LexedText {
  bool inString = false;
  bool afterBackslash = false;
  bool anyEscape = false;
  bool otherEscape = false;
  bool inNumber = false;
  bool zeroFirst = false;
  int integerDigits = 0;
  bool leadingZero = false;

  // Notes one character as the lexer reads it.
  void Read(char c) {
    if (inString) {
      ReadInString(c);
      return;
    }
    if (c == '"') {
      inString = true;
      anyEscape = otherEscape = false;
    }
    ReadOutsideString(c);
  }

 private:
  void ReadInString(char c) {
    if (afterBackslash) {
      afterBackslash = false;
      anyEscape = true;
      otherEscape = otherEscape || (c != '"' && c != '\\');
    } else if (c == '\\') {
      afterBackslash = true;
    } else if (c == '"') {
      inString = false;
    }
  }

  void ReadOutsideString(char c) {
    const bool digit = c >= '0' && c <= '9';
    if (!digit && c != '-' && c != '+' && c != '.' && c != 'e' && c != 'E') {
      inNumber = false;
      return;
    }
    if (!inNumber) {
      inNumber = true;
      zeroFirst = false;
      integerDigits = 0;
    }
    if (c == '.' || c == 'e' || c == 'E') integerDigits = -1;
    if (!digit || integerDigits < 0) return;
    if (integerDigits == 0) zeroFirst = c == '0';
    if (integerDigits == 1 && zeroFirst) leadingZero = true;
    ++integerDigits;
  }
};

// An input iterator over the text that shows each character to a LexedText as the parser reads it:
// the parser's events carry nothing of the text as written.
class LexingIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  LexingIterator(const char* at, LexedText* lexed) : m_at(at), m_lexed(lexed) {}

  reference operator*() const { return *m_at; }
  LexingIterator& operator++() {
    m_lexed->Read(*m_at++);
    return *this;
  }
  LexingIterator operator++(int) {
    LexingIterator before = *this;
    ++*this;
    return before;
  }
  friend bool operator==(const LexingIterator& a, const LexingIterator& b) { return a.m_at == b.m_at; }

 private:
  const char* m_at;
  LexedText* m_lexed;
};

// Why a field whose value is no JSON at all is refused (defined below).
std::string MalformedField(std::string_view name);

// One object or list being read: the value, how a refusal names it and its name in its parent.
struct Open {
  Json* value;
  std::string what;
  std::string name;
  // For an object, the member whose value comes next.
  std::string key = {};
};

// Builds the document from the parser's events, stopping at the first thing refused.
class JournalBuilder : public nlohmann::json_sax<Json> {
 public:
  explicit JournalBuilder(const LexedText& lexed) : m_lexed(lexed) {}

  // The document, or the refusal.
  Result<Json> Take() && {
    if (m_refusal) return std::move(*m_refusal);
    return std::move(m_root);
  }

  bool null() override { return Value(nullptr); }
  bool boolean(bool value) override { return Value(value); }
  bool number_integer(std::int64_t value) override { return Value(value); }
  bool number_unsigned(std::uint64_t value) override { return Value(value); }
  bool number_float(double value, const std::string&) override { return Value(value); }
  bool binary(Json::binary_t& value) override { return Value(Json::binary(value)); }
  bool string(std::string& text) override;
  bool start_object(std::size_t) override { return Start(Json::object()); }
  bool key(std::string& name) override;
  bool end_object() override { return End(); }
  bool start_array(std::size_t) override { return Start(Json::array()); }
  bool end_array() override { return End(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override;

 private:
  // Notes the refusal; always false, which ends the parse.
  bool Refuse(std::string refusal) {
    m_refusal = Refusal{std::move(refusal)};
    return false;
  }
  // How a refusal names the value that comes next, and the one read last.
  std::string NextWhat() const;
  std::string LastWhat() const;
  // Whether the value that comes next is a name: a nested "name" or "short" member's, an
  // official's or an assistant's.
  bool NameComesNext() const {
    if (m_open.size() <= 1) return false;
    const Open& open = m_open.back();
    if (open.value->is_array()) return open.name == kAssistantsMember;
    return open.key == "name" || open.key == "short" || OfficialTextNamed(open.key) != nullptr;
  }
  // Puts a value in its place: the whole document, the next item of a list or the member named.
  Json* Place(Json value);
  // Takes a value that holds no other; the parse goes on.
  bool Value(Json value) {
    Place(std::move(value));
    return true;
  }
  // Opens an object or a list in its place, refusing one nested deeper than a journal nests.
  bool Start(Json container);
  // Closes the object or list opened last.
  bool End() {
    m_open.pop_back();
    return true;
  }
  // Why the parse failed, where it failed.
  std::string SyntaxRefusal(std::string_view message) const;

  const LexedText& m_lexed;
  Json m_root;
  bool m_rootRead = false;
  std::vector<Open> m_open;
  std::optional<Refusal> m_refusal;
};

std::string JournalBuilder::NextWhat() const {
  if (m_open.empty()) return "the object";
  const Open& parent = m_open.back();
  if (parent.value->is_array()) return ItemWhat(parent.what, parent.name, parent.value->size() + 1);
  if (parent.what == "field \"teams\"") return "team \"" + parent.key + "\" of " + parent.what;
  return MemberWhat(parent.what, parent.key);
}

std::string JournalBuilder::LastWhat() const {
  if (m_open.empty() || !m_open.back().value->is_array()) return NextWhat();
  const Open& list = m_open.back();
  return ItemWhat(list.what, list.name, list.value->size());
}

Json* JournalBuilder::Place(Json value) {
  if (m_open.empty()) {
    m_root = std::move(value);
    m_rootRead = true;
    return &m_root;
  }
  Json& parent = *m_open.back().value;
  if (parent.is_array()) {
    parent.push_back(std::move(value));
    return &parent.back();
  }
  Json& member = parent[m_open.back().key];
  member = std::move(value);
  return &member;
}

bool JournalBuilder::Start(Json container) {
  const std::string what = NextWhat();
  if (m_open.size() == kDeepestNesting) return Refuse(what + " is malformed");
  const std::string name = m_open.empty() || m_open.back().value->is_array() ? std::string() : m_open.back().key;
  Json* placed = Place(std::move(container));
  m_open.push_back({placed, m_open.empty() ? std::string() : what, name});
  return true;
}

bool JournalBuilder::key(std::string& name) {
  Open& object = m_open.back();
  const bool top = m_open.size() == 1;
  if (m_lexed.anyEscape) {
    return Refuse(top ? "a field name is malformed" : "a member name of " + object.what + " is malformed");
  }
  if (object.value->contains(name)) {
    return Refuse((top ? "field \"" : "member \"") + name + '"' + (top ? "" : " of " + object.what) + " appears twice");
  }
  object.key = std::move(name);
  return true;
}

bool JournalBuilder::string(std::string& text) {
  const bool named = NameComesNext();
  // A string with an escape the journal never writes there stands for no string at all.
  if (named ? m_lexed.otherEscape : m_lexed.anyEscape) return Value(Json::binary({}));
  return Value(std::move(text));
}

bool JournalBuilder::parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
  return Refuse(SyntaxRefusal(error.what()));
}

std::string JournalBuilder::SyntaxRefusal(std::string_view message) const {
  const auto says = [message](std::string_view words) { return message.find(words) != std::string_view::npos; };
  if (m_rootRead && m_open.empty()) return "something follows the object";
  if (m_lexed.leadingZero) return LastWhat() + " is not a whole number";
  const bool top = m_open.size() == 1;
  if (says("object key") || says("object separator")) {
    return top ? "a field name is malformed" : "a member name of " + m_open.back().what + " is malformed";
  }
  if (top && says("while parsing value")) return MalformedField(m_open.back().key);
  if (NameComesNext() && says("ill-formed UTF-8")) {
    return NextWhat() + " must be UTF-8 text without control characters";
  }
  if (says("ill-formed UTF-8") || says("control character") || says("missing closing quote")) {
    return NextWhat() + " is not a string";
  }
  if (says("unexpected end of input")) return "the file ends too early";
  return top ? "the object is malformed" : m_open.back().what + " is malformed";
}

// As the field's kind says it: "field \"score1\" is not a whole number".
std::string MalformedField(std::string_view name) {
  const std::size_t i = FieldIndex(name);
  const std::string what = "field \"" + std::string(name) + '"';
  if (i == kFields.size()) return "unknown " + what;
  switch (kFields[i].kind) {
    case FieldKind::kWhole:
      return what + " is not a whole number";
    case FieldKind::kText:
      return what + " is not a plain string";
    case FieldKind::kShootout:
      return what + " is neither null nor a list of kicks";
    case FieldKind::kTeams:
    case FieldKind::kStatistics:
    case FieldKind::kLineups:
    case FieldKind::kOfficials:
      return what + " is not an object";
    case FieldKind::kEvents:
    case FieldKind::kKickOffs:
      break;
  }
  return what + " is not a list";
}

}  // namespace

std::string MemberWhat(std::string_view parentWhat, std::string_view name) {
  const std::string quoted = '"' + std::string(name) + '"';
  if (parentWhat.empty()) return "field " + quoted;
  return "member " + quoted + " of " + std::string(parentWhat);
}

std::string ItemWhat(std::string_view listWhat, std::string_view listName, std::size_t item) {
  const std::string number = std::to_string(item);
  const std::size_t owner = listWhat.find(" of ");
  if (listName == "squad" && owner != std::string_view::npos) {
    // "member \"squad\" of team ..." lists the players of that team.
    return "player " + number + " of " + std::string(listWhat.substr(owner + 4));
  }
  if (listName == "events") return "event " + number + " of " + std::string(listWhat);
  if (listName == "kickOffs") return "kick-off " + number + " of " + std::string(listWhat);
  if (listName == "shootout") return "kick " + number + " of " + std::string(listWhat);
  return "item " + number + " of " + std::string(listWhat);
}

Result<nlohmann::ordered_json> ReadJournalJson(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\n\r");
  if (first == std::string_view::npos) return Refusal{"the file is empty"};
  if (text[first] != '{') return Refusal{"it is not a JSON object"};
  // The parser reads a NUL as the end of the text; whatever follows one would pass unseen.
  const std::string_view parsed = text.substr(0, text.find('\0'));
  LexedText lexed;
  JournalBuilder builder(lexed);
  Json::sax_parse(LexingIterator(parsed.data(), &lexed), LexingIterator(parsed.data() + parsed.size(), &lexed),
                  &builder);
  Result<Json> document = std::move(builder).Take();
  if (document && parsed.size() < text.size()) return Refusal{"something follows the object"};
  return document;
}

}  // namespace velmarch::journal
