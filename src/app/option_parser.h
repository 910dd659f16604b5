// A small command-line parser on plain strings, shared by the front ends of every toolkit.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "refusal.h"

namespace velmarch {

// How the help lays out its options: aligned columns for a terminal, or each description under its
// option for a proportional font (a message box), where columns of spaces do not line up.
enum class HelpLayout { kColumns, kStacked };

class OptionParser {
 public:
  // Checks and stores an option's value; or why the value is not taken.
  using ValueReader = std::function<Result<void>(std::string_view value)>;

  // description is the line under the usage line of the help.
  explicit OptionParser(std::string description);

  // A switch, --name or -letter (letters may be run together: -hv); letter 0 for none.
  void AddFlag(std::string_view name, char letter, std::string_view description, bool& set);
  // An option with a value, --name VALUE or --name=VALUE; valueName stands for it in the help. An
  // empty description leaves the option out of the help, for one that a build only refuses.
  void AddValue(std::string_view name, std::string_view valueName, std::string_view description, ValueReader read);

  // An argument typed exactly as word stands for the declared option name, such as Windows' "/?"
  // for "help"; it is not listed in the help.
  void AddAlias(std::string_view word, std::string_view name);

  // Reads the arguments, the program's name first; refused for the first thing not understood, an
  // unknown option named as it was typed. Reading goes on past unknown options, so that all of them
  // are seen. What it came to is kept as Outcome().
  const Result<void>& Parse(const std::vector<std::string>& arguments);
  const Result<void>& Outcome() const;
  // Whether the last Parse met options nobody declared, such as a toolkit's own.
  bool HasUnknownOptions() const;
  // "Usage: program [options]", the description and the options that have descriptions.
  std::string HelpText(std::string_view programName, HelpLayout layout = HelpLayout::kColumns) const;

 private:
  struct Option {
    std::string name;
    char letter;
    std::string valueName;
    std::string description;
    ValueReader read;
  };

  const Option* Find(std::string_view name) const;
  const Option* FindLetter(char letter) const;
  // One argument starting with "--"; next is the index of the argument after it, moved past a value.
  void ReadLongOption(const std::vector<std::string>& arguments, std::size_t& next);
  void ReadLetters(std::string_view letters);
  void Fail(Result<void> outcome);
  void Unknown(std::string typed);

  std::string m_description;
  std::vector<Option> m_options;
  // Each alias with the name of its option.
  std::vector<std::pair<std::string, std::string>> m_aliases;
  Result<void> m_outcome;
  bool m_unknown = false;
};

}  // namespace velmarch
