#include "match_session.h"

#include <filesystem>

#include "command_line.h"
#include "control_address.h"
#include "control_key_file.h"
#include "journal_link.h"

namespace velmarch {
namespace {

// A file name given in UTF-8, read as such everywhere: a plain narrow path would be read in
// Windows' ANSI code page.
std::filesystem::path Utf8Path(const std::string& name) { return std::u8string(name.begin(), name.end()); }

}  // namespace

MatchSession::MatchSession(const std::string& journal, const std::string& mqttUrl, IProgramOutput& output,
                           const std::string& controlKeyFile)
    : m_output(output),
      m_journal(journal),
      m_controlKeyFile(controlKeyFile),
      m_publication(mqttUrl, [this](const std::string& line) { Report(line); }) {}

MatchSession::~MatchSession() = default;

bool MatchSession::Attach(OperatorConsole& console, std::uint16_t port) {
  if (!m_controlKeyFile.empty() && !EnableControl(console, port)) return false;
  if (!m_journal.empty()) {
    m_journalWriter = ConnectJournal(Utf8Path(m_journal), console, [this](const std::string& line) { Report(line); });
    if (!m_journalWriter) return false;
  }
  return m_publication.Follow(console);
}

bool MatchSession::EnableControl(OperatorConsole& console, std::uint16_t port) {
  const ControlKeyLoad load = LoadOrCreateControlKey(Utf8Path(m_controlKeyFile));
  if (!load.error.empty()) {
    Report(load.error);
    return false;
  }
  console.EnableControl(load.key);
  // The key goes after '#', which a browser never sends; and only to a terminal, never to a log.
  const std::string key = m_output.OutputIsTerminal() ? load.key : std::string();
  for (const std::string& address : ControlPageAddresses(port, key)) {
    m_output.Write(std::string(CommandLine::kProgramName) + ": control page: " + address + "\n", false);
  }
  return true;
}

void MatchSession::Report(const std::string& line) const {
  m_output.Write(std::string(CommandLine::kProgramName) + ": " + line + "\n", true);
}

}  // namespace velmarch
