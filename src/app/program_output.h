// Where the program's texts go: standard output and standard error, or what a windowed program has
// instead. Every front end hands one to its start-up.
#pragma once

#include <string_view>

namespace velmarch {

class IProgramOutput {
 public:
  virtual ~IProgramOutput() = default;
  // Writes UTF-8 text of whole lines to standard output, or to standard error when isError; safe
  // from any thread, each call written at once.
  virtual void Write(std::string_view text, bool isError) = 0;
  // Writes a line about background work (the broker, the server) to standard error where there is
  // one, and drops it otherwise: never a box that waits for a click, which would hold the work up.
  // The window title shows the condition instead. Safe from any thread.
  virtual void WriteNotice(std::string_view text) = 0;
  // Writes text for standard output that comes in two layouts: columns, or stacked for a message
  // box, whose proportional font would break the columns.
  virtual void WriteLaidOut(std::string_view columns, std::string_view stacked) = 0;
  // Whether standard output is a terminal that a person reads, rather than a file, a pipe or a
  // message box that may be kept or seen by others: only there may a secret be shown.
  virtual bool OutputIsTerminal() const = 0;
};

}  // namespace velmarch
