// Where a windowed Windows program writes --help, --version and option errors.
#pragma once

#include <string_view>

namespace velmarch::win32 {

// Writes UTF-8 text to standard output (or standard error) when the program has one, to the console
// of the command prompt that started it otherwise, and shows it in a message box as a last resort.
void WriteText(std::string_view text, bool isError);

}  // namespace velmarch::win32
