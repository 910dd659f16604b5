// One run of the match around its operator dialog, the same in every front end: the journal that
// keeps the match and the broker publication, ready before the dialog opens and ended after it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "broker_publication.h"
#include "desk_conditions.h"
#include "journal_link.h"
#include "match_teams.h"
#include "operator_console.h"
#include "program_output.h"

namespace velmarch {

class MatchSession {
 public:
  // journal is the --journal file name in UTF-8 and mqttUrl the checked --mqtt URL, each empty
  // when not given. Messages go to output's standard error, also from the journal's and the
  // broker's threads, so output must outlive the session.
  // controlKeyFile, when given, turns on the control API with the key kept there; teamsFile, when
  // given, sets the teams up from that file.
  MatchSession(const std::string& journal, const std::string& mqttUrl, IProgramOutput& output,
               const std::string& controlKeyFile = {}, const std::string& teamsFile = {});
  // The journal's writer saves the last match, then the broker hears "offline". Make the session
  // before the dialog, so that it outlives every publication of the dialog's console.
  ~MatchSession();
  MatchSession(const MatchSession&) = delete;
  MatchSession& operator=(const MatchSession&) = delete;

  // Gives console the teams file's teams, restores the journal's match into it (a match that has
  // teams of its own keeps them) and connects the journal and the broker to its publications; call
  // before the dialog opens. False, the reason on standard error, when the program must end with
  // kExitRefused instead: a teams file that cannot be read or is refused is one.
  // port is the one the server is to listen on, for the control page's address (none for 0).
  bool Attach(OperatorConsole& console, std::uint16_t port = 0);
  // Once the dialog has gone: saves the journal's last match and ends its writer. False, with one
  // line on standard error naming what the journal does not hold, when that match could not be
  // saved: the program then ends with kExitNotSaved.
  bool Finish();

 private:
  // Writes one line, under the program's name, to standard error.
  void Report(const std::string& line) const;
  // Writes one line of background work, under the program's name, where it never opens a box.
  void Notice(const std::string& line) const;
  // The broker's news: a notice for standard error, and its state for the window title.
  void WatchBroker(const std::string& line, bool connected);
  // The journal writer's news during the match: a notice, and its state for the window title.
  void WatchJournal(const std::string& line, bool saving);
  // Reads the teams file into teams and gives them to console; false, the refusal on standard
  // error, when the file cannot be read or is refused.
  bool SetUpTeams(OperatorConsole& console, MatchTeams& teams);
  // Reads or makes the control key, gives it to console and says where the control page is.
  bool EnableControl(OperatorConsole& console, std::uint16_t port);

  IProgramOutput& m_output;
  const std::string m_journal;
  const std::string m_controlKeyFile;
  const std::string m_teamsFile;
  // Set by Attach, before the publishing thread starts; the console's title reads it.
  std::shared_ptr<DeskConditions> m_conditions;
  BrokerPublication m_publication;
  std::unique_ptr<JournalLink> m_journalLink;
};

}  // namespace velmarch
