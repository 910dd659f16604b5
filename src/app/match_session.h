// One run of the match around its operator dialog, the same in every front end: the journal that
// keeps the match and the broker publication, ready before the dialog opens and ended after it.
#pragma once

#include <memory>
#include <string>

#include "broker_publication.h"
#include "journal_writer.h"
#include "operator_console.h"
#include "program_output.h"

namespace velmarch {

class MatchSession {
 public:
  // journal is the --journal file name in UTF-8 and mqttUrl the checked --mqtt URL, each empty
  // when not given. Messages go to output's standard error, also from the journal's and the
  // broker's threads, so output must outlive the session.
  MatchSession(const std::string& journal, const std::string& mqttUrl, IProgramOutput& output);
  // The journal's writer saves the last match, then the broker hears "offline". Make the session
  // before the dialog, so that it outlives every publication of the dialog's console.
  ~MatchSession();
  MatchSession(const MatchSession&) = delete;
  MatchSession& operator=(const MatchSession&) = delete;

  // Restores the journal's match into console and connects the journal and the broker to its
  // publications; call before the dialog opens. False, the reason on standard error, when the
  // program must end with kExitRefused instead.
  bool Attach(OperatorConsole& console);

 private:
  // Writes one line, under the program's name, to standard error.
  void Report(const std::string& line) const;

  IProgramOutput& m_output;
  const std::string m_journal;
  BrokerPublication m_publication;
  std::unique_ptr<JournalWriter> m_journalWriter;
};

}  // namespace velmarch
