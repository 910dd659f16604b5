#include "journal_link.h"

#include "match_format.h"
#include "match_journal.h"
#include "system_file.h"

namespace velmarch {
namespace {

// Why a journal kept for another format than this run's does not start, and how to start.
std::string FormatMismatch(const std::filesystem::path& file, const std::string& kept) {
  return "the journal " + PathText(file) + " was kept for a " + kept + " match; this run plays " +
         ActiveFormat().Name() + " (start it with --format " + kept + ", or give another --journal)";
}

// Why the teams given for the run are not the restored match's, and how to play with them.
std::string TeamsKept(const std::filesystem::path& file) {
  return "the journal " + PathText(file) + " goes on with its match's own teams, not those of --teams (give another "
         "--journal to start a new match with them)";
}

}  // namespace

std::unique_ptr<JournalWriter> ConnectJournal(const std::filesystem::path& file, OperatorConsole& console,
                                              const std::function<void(const std::string&)>& report,
                                              const JournalWriter::Report& news, const MatchTeams& teams) {
  const JournalLoad load = OpenJournal(file);
  if (!load.message.empty()) report(load.message);
  if (load.outcome == JournalLoad::Outcome::kFailed) return nullptr;
  if (load.outcome == JournalLoad::Outcome::kRestored) {
    // Its periods would mean others here; the file is kept as it is for the run it belongs to.
    if (load.formatName != ActiveFormat().Name()) {
      report(FormatMismatch(file, load.formatName));
      return nullptr;
    }
    // The match goes on as it was, teams changed during it included; RestoreMatch keeps the teams
    // the console was given only for a match that has none.
    if (load.match.teams && !teams.Empty() && *load.match.teams != teams) report(TeamsKept(file));
    console.RestoreMatch(load.match, load.startUtcOffsetKnown);
  }
  auto writer = std::make_unique<JournalWriter>(file, news);
  console.AddPublicationListener([journal = writer.get()](const MatchState& match) { journal->Hand(match); });
  return writer;
}

}  // namespace velmarch
