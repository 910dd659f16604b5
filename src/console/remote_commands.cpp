// OperatorConsole's side of the control API: a command from the server thread is applied on the UI
// thread through the view's controls, exactly as the operator's own action, so the dialog shows it
// and every listener and feed publishes it.
#include <limits>
#include <string>
#include <utility>

#include "dialog_template.h"
#include "operator_console.h"

namespace velmarch {
namespace {

constexpr LocalTicks kTicksPerTenth = kTicksPerSecond / 10;

// What a field is called in a refusal, as the dialog labels it; the four start-time fields share
// their group's name, and a remote command that changes one changes them all.
std::string FieldName(Field field) {
  switch (field) {
    case kScore1Field:
      return "Score 1";
    case kScore2Field:
      return "Score 2";
    case kAdditionalField:
      return "Additional time";
    case kStartHourField:
    case kStartMinuteField:
    case kStartSecondField:
    case kStartTenthsField:
      return "Start Time";
    default:
      return "The field";
  }
}

// Whether a command changes the period, the kick-off or the shoot-out, which the open period
// question decides: a kick recorded now could land in the shoot-out the answer ends or replaces.
bool TouchesPeriod(ControlTarget target) {
  return target == ControlTarget::kPeriod || target == ControlTarget::kStart || target == ControlTarget::kShootout;
}

// The refusal of a period the format lacks, naming each entry: "The period must be 0 (No time),
// 1 (Time 1) or 2 (Time 2)."
std::string PeriodRangeRefusal() {
  std::string text = "The period must be ";
  for (Period period = 0; period <= LastPeriod(); ++period) {
    if (period != 0) text += period == LastPeriod() ? " or " : ", ";
    text += std::to_string(period) + " (" + ActiveFormat().EntryName(period) + ")";
  }
  return text + ".";
}

}  // namespace

void OperatorConsole::SetChangeKeeper(IChangeKeeper* keeper) { m_keeper = keeper; }

// An applied command's ticket is completed by the keeper's thread once the change is on disk, so
// neither this thread nor the server's waits for the disk.
void OperatorConsole::SubmitControl(const ControlCommand& command, std::shared_ptr<ControlTicket> ticket) {
  m_view.PostToUiThread([this, command, ticket = std::move(ticket)] {
    if (!ticket->Claim()) return;
    const ControlOutcome outcome = ApplyControl(command);
    if (m_keeper == nullptr || outcome.verdict != ControlVerdict::kApplied) {
      ticket->Complete(outcome);
      return;
    }
    m_keeper->WhenKept(PublishedRevision(), [ticket, outcome](bool kept) {
      ticket->Complete(kept ? outcome
                            : Refused(ControlVerdict::kBusy,
                                      "The journal cannot be saved; the change shows on the desk but is not kept."));
    });
  });
}

ControlOutcome OperatorConsole::ApplyControl(const ControlCommand& command) {
  // What could not be kept must not be acknowledged: nothing changes while the journal fails.
  if (m_keeper != nullptr && !m_keeper->Keeping()) {
    return Refused(ControlVerdict::kBusy, "The journal cannot be saved; nothing was changed.");
  }
  // Checked under the lock that counts publications, so no other change can slip in between.
  if (command.ifMatch && *command.ifMatch != PublishedRevision()) {
    return Refused(ControlVerdict::kStale, "The match has changed since your view; nothing was changed.");
  }
  // While a period question is open the period is in the operator's hands: a command now would
  // be overtaken by the answer. Scores, additional minutes, events and teams go on being counted.
  if (m_asking && TouchesPeriod(command.target)) {
    return Refused(ControlVerdict::kConflict,
                   "The operator is answering \"" + *m_asking + "\" in the dialog; try again.");
  }
  switch (command.target) {
    case ControlTarget::kScore1:
      return ApplyFieldControl(kScore1Field, command);
    case ControlTarget::kScore2:
      return ApplyFieldControl(kScore2Field, command);
    case ControlTarget::kAdditional: {
      const ControlOutcome outcome = ApplyFieldControl(kAdditionalField, command);
      if (outcome.verdict == ControlVerdict::kApplied) OnUpdateAdditionalTime();
      return outcome;
    }
    case ControlTarget::kPeriod:
      return ApplyPeriodControl(command);
    case ControlTarget::kStart:
      return ApplyStartControl(command.value);
    case ControlTarget::kShootout:
      return ApplyShootoutControl(command);
    case ControlTarget::kEvent:
      return ApplyEventControl(command);
    case ControlTarget::kTeams:
      return ApplyTeamsControl(command);
    case ControlTarget::kStatistic:
      return ApplyStatisticControl(command);
    case ControlTarget::kLineup:
      if (!command.lineup) break;
      return ApplyLineupControl(*command.lineup);
    case ControlTarget::kMatch:
      if (!command.officials) break;
      return ApplyOfficialsControl(*command.officials);
  }
  return Refused(ControlVerdict::kInvalid, "Unknown command.");
}

// Why a remote change to field must wait: the operator is typing in it (or in another field of its
// name's group), and the remote value would be mixed with his digits.
std::optional<ControlOutcome> OperatorConsole::TypingRefusal(Field field) const {
  const std::optional<Field> typing = FieldBeingTyped();
  if (!typing || FieldName(*typing) != FieldName(field)) return std::nullopt;
  return Refused(ControlVerdict::kConflict,
                 "The operator is typing in " + FieldName(*typing) + " in the dialog; nothing was changed.");
}

// Starts or ends a period; a double press must not restart the half that runs, so that needs restart.
ControlOutcome OperatorConsole::ApplyPeriodControl(const ControlCommand& command) {
  if (command.value < 0 || command.value > LastPeriod()) {
    return Refused(ControlVerdict::kInvalid, PeriodRangeRefusal());
  }
  const auto period = static_cast<Period>(command.value);
  if (period != 0 && period == m_period && !command.restart) {
    return Refused(ControlVerdict::kConflict, PeriodEntryName(period) + " is already running");
  }
  if (period != 0) {
    if (auto refusal = TypingRefusal(kStartHourField)) return *refusal;
  }
  m_view.SetPeriodSelection(period);
  SetPeriod(period);
  return {};
}

// Sets a numeric field to the value the command asks for; a result outside the field's range is
// refused, never brought into it, so a repeated "+1" cannot quietly stop counting.
ControlOutcome OperatorConsole::ApplyFieldControl(Field field, const ControlCommand& command) {
  if (auto refusal = TypingRefusal(field)) return *refusal;
  const std::int64_t current = FieldValue(field);
  const std::int64_t maximum = FieldMaximum(field);
  const bool adding = command.operation == ControlOperation::kAdd;
  // Any value beyond the field's range refuses the same way, whatever its size, without overflow.
  const bool fits = adding ? command.value >= -current && command.value <= maximum - current
                           : command.value >= 0 && command.value <= maximum;
  if (!fits) {
    return Refused(ControlVerdict::kInvalid,
                   FieldName(field) + " must stay between 0 and " + std::to_string(maximum) + ".");
  }
  m_view.SetFieldValue(field, static_cast<int>(adding ? current + command.value : command.value));
  return {};
}

// Moves the kick-off by a number of tenths of real time, through the start-time fields as an edit
// would, and publishes the result once. Across a change of the UTC offset the fields show the new
// offset's wall-clock time.
ControlOutcome OperatorConsole::ApplyStartControl(std::int64_t tenths) {
  if (m_period == 0) return Refused(ControlVerdict::kConflict, "No period is running; there is no kick-off to move.");
  if (IsShootoutPeriod(m_period)) {
    return Refused(ControlVerdict::kConflict, "The shoot-out is running; it has no clock and no kick-off to move.");
  }
  if (auto refusal = TypingRefusal(kStartHourField)) return *refusal;
  constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max() / kTicksPerTenth;
  LocalTicks movedUtc = 0;
  const bool representable = tenths >= -kLimit && tenths <= kLimit &&
                             !__builtin_add_overflow(m_start - m_startUtcOffset, tenths * kTicksPerTenth, &movedUtc);
  const LocalTicks offset = representable ? m_clock.OffsetAt(movedUtc) : 0;
  LocalTicks moved = 0;
  if (!representable || __builtin_add_overflow(movedUtc, offset, &moved) || !SplitLocalTicks(moved)) {
    return Refused(ControlVerdict::kInvalid, "The start time cannot move that far.");
  }
  SetStartFields(moved, offset);
  PublishStart();
  return {};
}

// Records or takes back a kick as the shoot-out's buttons do, sets who kicks first or corrects a
// kick taken; a command the shoot-out cannot take is a conflict with the match as it stands, not a
// malformed command.
ControlOutcome OperatorConsole::ApplyShootoutControl(const ControlCommand& command) {
  const Result<void> changed = command.undo            ? UndoShootoutKick()
                               : command.first != 0      ? SetShootoutFirst(command.first)
                               : command.kickNumber != 0 ? CorrectShootoutKick(command.team, command.kickNumber, command.kick)
                                                         : RecordShootoutKick(command.team, command.kick);
  if (!changed) return Refused(ControlVerdict::kConflict, changed.Why());
  return {};
}

// Adds to or sets one team's counter and publishes it; a result outside its range is refused, as a
// score's is, and changes nothing.
ControlOutcome OperatorConsole::ApplyStatisticControl(const ControlCommand& command) {
  MatchStatistics statistics = m_state.statistics;
  const Result<void> changed = ChangeStatistic(statistics, command.team, command.statistic,
                                               command.operation == ControlOperation::kAdd, command.value);
  if (!changed) return Refused(ControlVerdict::kInvalid, changed.Why());
  Publish([&statistics](MatchState& state) { state.statistics = statistics; });
  return {};
}

}  // namespace velmarch
