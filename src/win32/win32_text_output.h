// Where a windowed Windows program writes --help, --version, option errors and its reports.
#pragma once

#include "program_output.h"

namespace velmarch::win32 {

// Standard output (or standard error) when the program has one, the console of the command prompt
// that started it otherwise, and a message box as a last resort.
class WindowedOutput final : public IProgramOutput {
 public:
  // Writes UTF-8 text: to a console in UTF-16, to a file or pipe as it is.
  void Write(std::string_view text, bool isError) override;
  // Standard error or the starting console when there is one; nothing, and no box, otherwise.
  void WriteNotice(std::string_view text) override;
  // The columns where they can be written, the stacked text in the message box otherwise.
  void WriteLaidOut(std::string_view columns, std::string_view stacked) override;
  // A console only; never the message box.
  bool OutputIsTerminal() const override;
};

}  // namespace velmarch::win32
