#include "standard_streams.h"

#include <unistd.h>

#include <cstdio>

namespace velmarch {

// One fwrite per text: stdio's lock keeps lines from several threads whole.
void StandardStreams::Write(std::string_view text, bool isError) {
  std::FILE* const stream = isError ? stderr : stdout;
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

void StandardStreams::WriteNotice(std::string_view text) { Write(text, true); }

void StandardStreams::WriteLaidOut(std::string_view columns, std::string_view) { Write(columns, false); }

bool StandardStreams::OutputIsTerminal() const { return isatty(STDOUT_FILENO) == 1; }

}  // namespace velmarch
