#include "match_session.h"

#include <filesystem>

#include "command_line.h"
#include "journal_link.h"

namespace velmarch {

MatchSession::MatchSession(const std::string& journal, const std::string& mqttUrl, IProgramOutput& output)
    : m_output(output),
      m_journal(journal),
      m_publication(mqttUrl, [this](const std::string& line) { Report(line); }) {}

MatchSession::~MatchSession() = default;

bool MatchSession::Attach(OperatorConsole& console) {
  if (!m_journal.empty()) {
    // Read as UTF-8 everywhere: a plain narrow path would be read in Windows' ANSI code page.
    const std::filesystem::path file(std::u8string(m_journal.begin(), m_journal.end()));
    m_journalWriter = ConnectJournal(file, console, [this](const std::string& line) { Report(line); });
    if (!m_journalWriter) return false;
  }
  return m_publication.Follow(console);
}

void MatchSession::Report(const std::string& line) const {
  m_output.Write(std::string(CommandLine::kProgramName) + ": " + line + "\n", true);
}

}  // namespace velmarch
