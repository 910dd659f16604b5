// The program's texts on the process's own standard output and standard error.
#pragma once

#include "program_output.h"

namespace velmarch {

class StandardStreams final : public IProgramOutput {
 public:
  void Write(std::string_view text, bool isError) override;
  // Standard error, as every other error.
  void WriteNotice(std::string_view text) override;
  // A terminal, or a file read in one: always columns.
  void WriteLaidOut(std::string_view columns, std::string_view stacked) override;
  bool OutputIsTerminal() const override;
};

}  // namespace velmarch
