// How a checked control command travels from the server thread to the operator logic and back.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "control_command.h"
#include "refusal.h"

namespace velmarch {

// What became of a command, in the operator logic's words; only the server says it in HTTP.
enum class ControlVerdict {
  kApplied,   // the command changed the match as asked
  kInvalid,   // it cannot mean anything: a value out of range, a name that is refused
  kConflict,  // it does not fit the match as it stands: no period to move, a question open
  kStale,     // the client's view of the match is older than the match
  kBusy,      // it could not be taken now; the same command may go through later
  kNotFound,  // the event it names is not in the match
};

// What became of a command: applied, or refused for verdict with the refusal for people (nothing
// changed then; an applied command has no refusal).
struct ControlOutcome {
  ControlVerdict verdict = ControlVerdict::kApplied;
  Refusal refusal = {};
  // The id of the event a command recorded; 0 for every other command.
  int eventId = 0;
};

// A command refused for this reason, with the refusal that says why.
inline ControlOutcome Refused(ControlVerdict verdict, Refusal refusal) { return {verdict, std::move(refusal), 0}; }
inline ControlOutcome Refused(ControlVerdict verdict, std::string sentence) {
  return Refused(verdict, Refusal{std::move(sentence)});
}

// One command waiting for the UI thread. The server gives up on it after a while (503); a command
// claimed before that is applied and completed, one claimed after is never applied.
class ControlTicket {
 public:
  virtual ~ControlTicket() = default;
  // On the UI thread, before applying: false when the server has already answered, so nothing may change.
  virtual bool Claim() = 0;
  // Once applied or refused, on the UI thread or on the thread that saved the change; the server
  // thread then sends the reply.
  virtual void Complete(const ControlOutcome& outcome) = 0;
};

// The operator's side of the control API, implemented by the operator logic.
class IControlTarget {
 public:
  virtual ~IControlTarget() = default;
  // Called on the server thread; hands the command to the UI thread and returns at once.
  virtual void SubmitControl(const ControlCommand& command, std::shared_ptr<ControlTicket> ticket) = 0;
};

// One file the control page loads: its script ("NAME.js") or its style ("NAME.css").
struct ControlPageFile {
  std::string name;
  std::string body;
};

// What the server is given to serve the control API; without a target and a key there is none.
struct ControlSettings {
  IControlTarget* target = nullptr;
  std::string key;
  // The control page that GET /control serves.
  std::string page;
  // The page's script and style, each served at /control/ followed by its name.
  std::vector<ControlPageFile> pageFiles;
};

}  // namespace velmarch
