// Reads a dialog template of a resource script as text, on any machine: enough of the resource
// language for the DIALOGEX templates this program writes, with the identifiers of its header.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "dialog_template.h"

namespace velmarch::test {

// One control statement of a template.
struct RcControl {
  std::string keyword;    // COMBOBOX, LTEXT, EDITTEXT, CONTROL, ...
  std::string text;       // the quoted text, where the statement has one
  std::string idName;     // the identifier as written
  int id = 0;             // its value
  std::string className;  // of a CONTROL statement, unquoted: UPDOWN_CLASS, Button
  // The style flags, the script's own macros expanded into the flags they stand for.
  std::set<std::string> styles;
  DialogRect rect{};
};

struct RcDialog {
  int width = 0;
  int height = 0;
  std::string caption;
  std::vector<RcControl> controls;
};

// The template called name in the script; the header's and the script's #defines give the values
// of identifiers. Nothing when the template is missing or a statement cannot be read.
std::optional<RcDialog> ReadDialogTemplate(std::string_view script, std::string_view header, std::string_view name);

}  // namespace velmarch::test
