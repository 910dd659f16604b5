/*
 * Turns a program's argument strings into calls on the readers its options were declared with, and
 * lists the same options as help text. Options and aliases are declared first; Parse then walks
 * the arguments once, handing each to the long-option or letter branch, which looks the option up
 * and runs its reader. Each result passes through one function that keeps the earliest refusal, so
 * reading continues to the end whatever was refused on the way.
 */
#include "option_parser.h"

#include <algorithm>
#include <utility>

namespace velmarch {
namespace {

// How the help names an option: "-h, --help", "--port <N>".
std::string HelpLabel(std::string_view name, char letter, std::string_view valueName) {
  std::string label = letter != 0 ? std::string{'-', letter} + ", --" : "--";
  label += name;
  if (!valueName.empty()) label += " <" + std::string(valueName) + ">";
  return label;
}

}  // namespace

OptionParser::OptionParser(std::string description) : m_description(std::move(description)) {}

void OptionParser::AddFlag(std::string_view name, char letter, std::string_view description, bool& set) {
  // The stored reader holds a reference to set, so that bool must outlive every later Parse. The
  // empty valueName marks the option as a switch for ReadLongOption.
  m_options.push_back({std::string(name), letter, {}, std::string(description), [&set](std::string_view) {
                         set = true;
                         return Passed();
                       }});
}

void OptionParser::AddValue(std::string_view name, std::string_view valueName, std::string_view description,
                            ValueReader read) {
  // Letter 0 keeps the option out of FindLetter's reach, so a value can only be given through the
  // long form.
  m_options.push_back({std::string(name), 0, std::string(valueName), std::string(description), std::move(read)});
}

void OptionParser::AddAlias(std::string_view word, std::string_view name) {
  m_aliases.emplace_back(std::string(word), std::string(name));
}

const Result<void>& OptionParser::Parse(const std::vector<std::string>& arguments) {
  // Both results start afresh, so a second Parse isn't refused for what the first one met; what
  // the readers stored is not undone.
  m_outcome = Passed();
  m_unknown = false;
  bool optionsEnded = false;
  for (std::size_t next = 1; next < arguments.size();) {
    const std::string& argument = arguments[next++];
    const auto alias = std::find_if(m_aliases.begin(), m_aliases.end(), [&](const auto& a) { return a.first == argument; });
    // Aliases are compared before the dash tests, so a word such as "-?" can be one. An alias
    // whose option isn't declared falls through and is treated as an ordinary argument.
    if (!optionsEnded && alias != m_aliases.end() && Find(alias->second) != nullptr) {
      Fail(Find(alias->second)->read({}));
    } else if (!optionsEnded && argument == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && argument.starts_with("--")) {
      // next already points past this argument, and ReadLongOption moves it once more when it
      // takes a separate value.
      ReadLongOption(arguments, next);
    } else if (!optionsEnded && argument.size() > 1 && argument[0] == '-') {
      ReadLetters(std::string_view(argument).substr(1));
    } else {
      Fail(Refusal{"Unexpected argument '" + argument + "'."});
    }
  }
  return m_outcome;
}

void OptionParser::ReadLongOption(const std::vector<std::string>& arguments, std::size_t& next) {
  // For "--port=80" this leaves "port=80": equals is 4, the name "port" and the value "80".
  // Without '=', find gives npos and substr keeps the whole text as the name.
  const std::string_view argument = std::string_view(arguments[next - 1]).substr(2);
  const std::size_t equals = argument.find('=');
  const std::string_view name = argument.substr(0, equals);
  const std::string dashed = "--" + std::string(name);
  const Option* option = Find(name);
  if (option == nullptr) return Unknown(dashed);
  if (option->valueName.empty()) {
    if (equals != std::string_view::npos) return Fail(Refusal{"Unexpected value after '" + dashed + "'."});
    Fail(option->read({}));
    return;
  }
  // "--port=" hands the reader an empty value; it doesn't count as missing.
  if (equals != std::string_view::npos) return Fail(option->read(argument.substr(equals + 1)));
  // Like getopt, the next argument is the value whatever it looks like.
  if (next == arguments.size()) return Fail(Refusal{"Missing value after '" + dashed + "'."});
  Fail(option->read(arguments[next++]));
}

void OptionParser::ReadLetters(std::string_view letters) {
  for (const char letter : letters) {
    const Option* option = FindLetter(letter);
    if (option == nullptr) {
      Unknown(std::string{'-', letter});
    } else {
      Fail(option->read({}));
    }
  }
}

// Keeps the first refusal; a value taken changes nothing.
void OptionParser::Fail(Result<void> outcome) {
  if (m_outcome && !outcome) m_outcome = std::move(outcome);
}

void OptionParser::Unknown(std::string typed) {
  // Set apart from the outcome, which may already hold an earlier refusal.
  m_unknown = true;
  Fail(Refusal{"Unknown option '" + typed + "'."});
}

const OptionParser::Option* OptionParser::Find(std::string_view name) const {
  const auto found = std::find_if(m_options.begin(), m_options.end(), [&](const Option& o) { return o.name == name; });
  return found == m_options.end() ? nullptr : &*found;
}

const OptionParser::Option* OptionParser::FindLetter(char letter) const {
  const auto found =
      std::find_if(m_options.begin(), m_options.end(), [&](const Option& o) { return o.letter != 0 && o.letter == letter; });
  return found == m_options.end() ? nullptr : &*found;
}

const Result<void>& OptionParser::Outcome() const { return m_outcome; }

bool OptionParser::HasUnknownOptions() const { return m_unknown; }

std::string OptionParser::HelpText(std::string_view programName, HelpLayout layout) const {
  std::vector<std::pair<std::string, const std::string*>> listed;
  std::size_t width = 0;
  for (const Option& option : m_options) {
    if (option.description.empty()) continue;
    listed.emplace_back(HelpLabel(option.name, option.letter, option.valueName), &option.description);
    // Options without a description are skipped before this, so they don't widen the column.
    width = std::max(width, listed.back().first.size());
  }
  std::string text = "Usage: " + std::string(programName) + " [options]\n" + m_description + "\n\nOptions:\n";
  for (const auto& [label, description] : listed) {
    if (layout == HelpLayout::kColumns) {
      // width is the longest label, so the subtraction can't wrap: a 10-character label beside a
      // longest of 14 gets 6 spaces.
      text += "  " + label + std::string(width - label.size() + 2, ' ') + *description + "\n";
    } else {
      text += label + "\n    " + *description + "\n";
    }
  }
  return text;
}

}  // namespace velmarch
