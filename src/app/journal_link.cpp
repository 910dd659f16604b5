#include "journal_link.h"

#include <utility>

#include "journal_store.h"
#include "match_format.h"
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

// The match the journal does not hold, as the operator last saw it: "score 2-1, Time 2, 7 events".
std::string MatchSummary(const MatchState& match) {
  const std::size_t events = match.events ? match.events->events.size() : 0;
  return "score " + std::to_string(match.score1) + "-" + std::to_string(match.score2) + ", " +
         ActiveFormat().EntryName(match.period) + ", " + std::to_string(events) + (events == 1 ? " event" : " events");
}

}  // namespace

JournalLink::JournalLink(std::filesystem::path file, std::unique_ptr<JournalWriter> writer)
    : m_file(std::move(file)), m_writer(std::move(writer)) {}

void JournalLink::Follow(OperatorConsole& console) {
  console.AddPublicationListener([journal = m_writer.get(), &console](const MatchState& match) {
    // Only this thread publishes, so the revision read now is this publication's.
    journal->Hand(match, console.PublishedRevision());
  });
  console.SetChangeKeeper(this);
}

bool JournalLink::Keeping() const { return m_writer->Saving(); }

void JournalLink::WhenKept(std::uint64_t revision, std::function<void(bool kept)> done) {
  m_writer->WhenSaved(revision, std::move(done));
}

Result<void> JournalLink::Finish() {
  const std::optional<std::pair<MatchState, Refusal>> unsaved = m_writer->Finish();
  if (!unsaved) return Passed();
  return Refusal{"the journal " + PathText(m_file) + " does not hold the match as it ended (" +
                 MatchSummary(unsaved->first) + "): " + unsaved->second.sentence};
}

std::unique_ptr<JournalLink> ConnectJournal(const std::filesystem::path& file, OperatorConsole& console,
                                            const std::function<void(const std::string&)>& report,
                                            const JournalWriter::Report& news, const MatchTeams& teams,
                                            const std::function<void()>& restoredPrevious) {
  JournalStore::Opening opening = JournalStore::Open(file);
  const JournalLoad& load = opening.load;
  if (!load.message.empty()) report(load.message);
  if (!opening.store) return nullptr;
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
    if (load.restoredPrevious && restoredPrevious) restoredPrevious();
  }
  // What the console holds now is what the journal holds (or, without a file, the empty match).
  auto writer = std::make_unique<JournalWriter>(std::move(opening.store), news, console.PublishedRevision());
  auto link = std::make_unique<JournalLink>(file, std::move(writer));
  link->Follow(console);
  return link;
}

}  // namespace velmarch
