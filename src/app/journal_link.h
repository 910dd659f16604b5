// --journal FILE at start-up, the same in every front end: the saved match back into the operator
// logic, and from then on every publication handed to the journal's writer thread.
#pragma once

#include <filesystem>
#include <memory>

#include "journal_writer.h"
#include "operator_console.h"

namespace velmarch {

// Call before the dialog opens. Refuses a folder that cannot hold the journal, keeps a bad file
// aside, restores a saved match into console and connects console's publications to the writer it
// returns, which must outlive console's last publication. Lines for standard error go to report,
// from the writer's thread too. Nothing is returned when the program must not start (status 2).
std::unique_ptr<JournalWriter> ConnectJournal(const std::filesystem::path& file, OperatorConsole& console,
                                              const JournalWriter::Report& report);

}  // namespace velmarch
