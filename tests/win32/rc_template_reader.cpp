/*
 * Reads the script line by line, one statement to a line. ReadDialogTemplate first gathers the
 * #defines into one table, then finds the template's opening line, takes the caption before BEGIN
 * and hands each line up to END to ReadControl. Macros are stored as raw text and resolved only on
 * use, by Number for values and AddStyles for flags, so the order of definitions does not matter.
 * A control that cannot be read makes the whole result empty, never a shorter list.
 */
#include "rc_template_reader.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <sstream>

namespace velmarch::test {
namespace {

using Macros = std::map<std::string, std::string, std::less<>>;

// The carriage return counts as blank, so scripts with Windows line ends read the same when loaded
// in binary mode.
std::string Trim(std::string_view text) {
  const auto begin = text.find_first_not_of(" \t\r");
  if (begin == std::string_view::npos) return {};
  return std::string(text.substr(begin, text.find_last_not_of(" \t\r") - begin + 1));
}

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  std::istringstream in{std::string(text)};
  for (std::string line; std::getline(in, line);) lines.push_back(Trim(line));
  return lines;
}

// Adds the object-like #defines of a file: "#define NAME text"; function-like ones are left out.
void CollectDefines(std::string_view file, Macros& macros) {
  for (const std::string& line : Lines(file)) {
    if (!line.starts_with("#define ")) continue;
    const std::string rest = Trim(std::string_view(line).substr(8));
    const auto end = rest.find_first_of(" \t(");
    // "F(x) 1" stops at the parenthesis and is skipped; a name with no text after it finds no end
    // and is skipped too.
    if (end == std::string::npos || rest[end] == '(') continue;
    macros[rest.substr(0, end)] = Trim(std::string_view(rest).substr(end));
  }
}

// Splits at the commas that stand outside quotes.
std::vector<std::string> Arguments(std::string_view text) {
  std::vector<std::string> arguments;
  std::string current;
  bool quoted = false;
  for (const char c : text) {
    if (c == '"') quoted = !quoted;
    if (c == ',' && !quoted) {
      arguments.push_back(Trim(current));
      current.clear();
    } else {
      current += c;
    }
  }
  // The last argument has no comma after it. This also means the result is never empty, which
  // ReadControl relies on when it takes the front.
  arguments.push_back(Trim(current));
  return arguments;
}

std::string Unquoted(const std::string& text) {
  return text.size() >= 2 && text.front() == '"' && text.back() == '"' ? text.substr(1, text.size() - 2) : text;
}

// A number written as digits (decimal, or hexadecimal after 0x) or as a macro that stands for one.
std::optional<int> Number(const std::string& text, const Macros& macros) {
  // Macros may name other macros: IDC_A defined as 0x10 comes back here as "0x10" and gives 16.
  if (const auto macro = macros.find(text); macro != macros.end()) return Number(macro->second, macros);
  const bool negative = text.starts_with('-');
  std::string_view digits = std::string_view(text).substr(negative ? 1 : 0);
  const int base = digits.starts_with("0x") ? 16 : 10;
  if (base == 16) digits.remove_prefix(2);
  int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
  // The whole text must be used up, so "12L", a lone "-" or a value too large for int gives
  // nothing instead of a partial number.
  if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
  return negative ? -value : value;
}

// The flags of a style expression "A | B | MACRO", each macro replaced by its own flags.
void AddStyles(const std::string& expression, const Macros& macros, std::set<std::string>& styles) {
  std::istringstream in(expression);
  for (std::string flag; std::getline(in, flag, '|');) {
    flag = Trim(flag);
    if (const auto macro = macros.find(flag); macro != macros.end()) {
      // With INNER as "B | C", the expression "A | INNER" yields A, B and C; the set drops
      // repeats.
      AddStyles(macro->second, macros, styles);
    } else if (!flag.empty()) {
      styles.insert(flag);
    }
  }
}

// One statement: "CONTROL text, id, class, style, x, y, w, h", "COMBOBOX id, x, y, w, h[, style]"
// and "EDITTEXT id, ..." alike, or "KEYWORD text, id, x, y, w, h[, style]" for the rest.
std::optional<RcControl> ReadControl(const std::string& line, const Macros& macros) {
  RcControl control;
  const auto space = line.find(' ');
  if (space == std::string::npos) return std::nullopt;
  control.keyword = line.substr(0, space);
  std::vector<std::string> args = Arguments(std::string_view(line).substr(space + 1));
  const bool isControl = control.keyword == "CONTROL";
  const bool hasText = control.keyword != "COMBOBOX" && control.keyword != "EDITTEXT";
  if (hasText) {
    control.text = Unquoted(args.front());
    // With the text gone, the identifier is the first argument in every form of statement.
    args.erase(args.begin());
  }
  // CONTROL needs id, class, style and four numbers, the others id and four numbers; a trailing
  // style is optional.
  if (args.size() < (isControl ? 7u : 5u)) return std::nullopt;
  control.idName = args[0];
  // Index of x: 1 after the identifier, or 3 when class and style come between. For LTEXT "a, b",
  // IDC_STATIC, 1, 2, 3, 4 the rectangle is read from arguments 1 to 4.
  std::size_t next = 1;
  if (isControl) {
    control.className = Unquoted(args[1]);
    AddStyles(args[2], macros, control.styles);
    next = 3;
  }
  const std::optional<int> id = Number(control.idName, macros);
  std::optional<int> rect[4];
  for (int i = 0; i < 4; ++i) rect[i] = Number(args[next + i], macros);
  if (!id || !rect[0] || !rect[1] || !rect[2] || !rect[3]) return std::nullopt;
  control.id = *id;
  control.rect = {*rect[0], *rect[1], *rect[2], *rect[3]};
  if (!isControl && args.size() > next + 4) AddStyles(args[next + 4], macros, control.styles);
  return control;
}

}  // namespace

std::optional<RcDialog> ReadDialogTemplate(std::string_view script, std::string_view header, std::string_view name) {
  Macros macros;
  CollectDefines(header, macros);
  // Read second, so a name defined in both places takes the script's value.
  CollectDefines(script, macros);
  const std::vector<std::string> lines = Lines(script);
  // The blank and keyword after the name keep IDD_X from matching a template called IDD_X2.
  const std::string opening = std::string(name) + " DIALOGEX ";
  auto line = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(opening); });
  if (line == lines.end()) return std::nullopt;
  const std::vector<std::string> size = Arguments(std::string_view(*line).substr(opening.size()));
  if (size.size() != 4) return std::nullopt;
  RcDialog dialog;
  dialog.width = Number(size[2], macros).value_or(0);
  dialog.height = Number(size[3], macros).value_or(0);
  // Lines before BEGIN other than the caption, such as STYLE or FONT, are passed over.
  for (++line; line != lines.end() && *line != "BEGIN"; ++line) {
    if (line->starts_with("CAPTION ")) dialog.caption = Unquoted(line->substr(8));
  }
  if (line == lines.end()) return std::nullopt;
  for (++line; line != lines.end() && *line != "END"; ++line) {
    if (line->empty() || line->starts_with("//")) continue;
    std::optional<RcControl> control = ReadControl(*line, macros);
    if (!control) return std::nullopt;
    dialog.controls.push_back(std::move(*control));
  }
  // The script ran out before END, so the template is incomplete and nothing is returned.
  if (line == lines.end()) return std::nullopt;
  return dialog;
}

}  // namespace velmarch::test
