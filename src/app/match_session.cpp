#include "match_session.h"

#include <filesystem>
#include <optional>
#include <utility>

#include "command_line.h"
#include "control_address.h"
#include "control_key_file.h"
#include "journal_link.h"
#include "teams_file.h"

namespace velmarch {
namespace {

// A file name given in UTF-8, read as such everywhere: a plain narrow path would be read in
// Windows' ANSI code page.
std::filesystem::path Utf8Path(const std::string& name) { return std::u8string(name.begin(), name.end()); }

}  // namespace

MatchSession::MatchSession(const std::string& journal, const std::string& mqttUrl, IProgramOutput& output,
                           const std::string& controlKeyFile, const std::string& teamsFile)
    : m_output(output),
      m_journal(journal),
      m_controlKeyFile(controlKeyFile),
      m_teamsFile(teamsFile),
      m_publication(mqttUrl, [this](const std::string& line) { Report(line); },
                    [this](const std::string& line, bool connected) { WatchBroker(line, connected); }) {}

MatchSession::~MatchSession() = default;

bool MatchSession::Attach(OperatorConsole& console, std::uint16_t port) {
  m_conditions = console.Conditions();
  // A port that cannot be opened shows in the title too; the line is for a console, if there is one.
  console.AddNoticeListener([this](const std::string& line) { Notice(line); });
  MatchTeams teams;
  if (!m_teamsFile.empty() && !SetUpTeams(console, teams)) return false;
  if (!m_controlKeyFile.empty() && !EnableControl(console, port)) return false;
  if (!m_journal.empty()) {
    m_journalLink = ConnectJournal(
        Utf8Path(m_journal), console, [this](const std::string& line) { Report(line); },
        [this](const std::string& line, bool saving) { WatchJournal(line, saving); }, teams,
        [this] { m_conditions->SetJournalRestoredPrevious(true); });
    if (!m_journalLink) return false;
  }
  return m_publication.Follow(console);
}

bool MatchSession::Finish() {
  if (!m_journalLink) return true;
  const Result<void> kept = m_journalLink->Finish();
  if (!kept) Report(kept.Why().sentence);
  return kept.Ok();
}

bool MatchSession::SetUpTeams(OperatorConsole& console, MatchTeams& teams) {
  TeamsLoad load = LoadTeamsFile(Utf8Path(m_teamsFile));
  if (!load) {
    Report(load.Why().sentence);
    return false;
  }
  teams = std::move(*load);
  console.SetTeams(teams);
  return true;
}

bool MatchSession::EnableControl(OperatorConsole& console, std::uint16_t port) {
  const ControlKeyLoad load = LoadOrCreateControlKey(Utf8Path(m_controlKeyFile));
  if (!load) {
    Report(load.Why().sentence);
    return false;
  }
  console.EnableControl(*load);
  // The key goes after '#', which a browser never sends; and only to a terminal, never to a log.
  const std::string key = m_output.OutputIsTerminal() ? *load : std::string();
  for (const std::string& address : ControlPageAddresses(port, key)) {
    m_output.Write(std::string(CommandLine::kProgramName) + ": control page: " + address + "\n", false);
  }
  return true;
}

void MatchSession::Report(const std::string& line) const {
  m_output.Write(std::string(CommandLine::kProgramName) + ": " + line + "\n", true);
}

void MatchSession::Notice(const std::string& line) const {
  m_output.WriteNotice(std::string(CommandLine::kProgramName) + ": " + line + "\n");
}

// A box here would hold the journal's writer until someone clicked it, and the match is still on air.
void MatchSession::WatchJournal(const std::string& line, bool saving) {
  m_conditions->SetJournalFailing(!saving);
  Notice(line);
}

// A box here would stop the publishing thread until someone clicked it.
void MatchSession::WatchBroker(const std::string& line, bool connected) {
  m_conditions->SetBrokerOffline(!connected);
  Notice(line);
}

}  // namespace velmarch
