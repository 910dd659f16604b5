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

// What a field is called in a refusal.
std::string FieldName(Field field) {
  switch (field) {
    case kScore1Field:
      return "Score 1";
    case kScore2Field:
      return "Score 2";
    case kAdditionalField:
      return "Additional time";
    default:
      return "The field";
  }
}

ControlOutcome Refusal(int status, std::string error) { return {status, std::move(error)}; }

}  // namespace

void OperatorConsole::SubmitControl(const ControlCommand& command, std::shared_ptr<ControlTicket> ticket) {
  m_view.PostToUiThread([this, command, ticket = std::move(ticket)] {
    if (ticket->Claim()) ticket->Complete(ApplyControl(command));
  });
}

ControlOutcome OperatorConsole::ApplyControl(const ControlCommand& command) {
  // While the question is open the dialog is in the operator's hands: a command now would be
  // overtaken by the answer.
  if (m_asking) return Refusal(409, "The operator is answering \"Start period now ?\" in the dialog; try again.");
  switch (command.target) {
    case ControlTarget::kScore1:
      return ApplyFieldControl(kScore1Field, command);
    case ControlTarget::kScore2:
      return ApplyFieldControl(kScore2Field, command);
    case ControlTarget::kAdditional: {
      const ControlOutcome outcome = ApplyFieldControl(kAdditionalField, command);
      if (outcome.status == 200) OnUpdateAdditionalTime();
      return outcome;
    }
    case ControlTarget::kPeriod:
      if (command.value < 0 || command.value > kLastPeriod) {
        return Refusal(400, "The period must be 0 (No time), 1 (Time 1) or 2 (Time 2).");
      }
      m_view.SetPeriodSelection(static_cast<int>(command.value));
      SetPeriod(static_cast<Period>(command.value));
      return {};
    case ControlTarget::kStart:
      return ApplyStartControl(command.value);
  }
  return Refusal(400, "Unknown command.");
}

// Sets a numeric field to the value the command asks for; a result outside the field's range is
// refused, never brought into it, so a repeated "+1" cannot quietly stop counting.
ControlOutcome OperatorConsole::ApplyFieldControl(Field field, const ControlCommand& command) {
  const std::int64_t current = FieldValue(field);
  const std::int64_t maximum = FieldMaximum(field);
  const bool adding = command.operation == ControlOperation::kAdd;
  // Any value beyond the field's range refuses the same way, whatever its size, without overflow.
  const bool fits = adding ? command.value >= -current && command.value <= maximum - current
                           : command.value >= 0 && command.value <= maximum;
  if (!fits) return Refusal(400, FieldName(field) + " must stay between 0 and " + std::to_string(maximum) + ".");
  m_view.SetFieldValue(field, static_cast<int>(adding ? current + command.value : command.value));
  return {};
}

// Moves the start instant by a number of tenths, through the start-time fields as an edit would.
ControlOutcome OperatorConsole::ApplyStartControl(std::int64_t tenths) {
  constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max() / kTicksPerTenth;
  LocalTicks moved = 0;
  const bool representable = tenths >= -kLimit && tenths <= kLimit &&
                             !__builtin_add_overflow(m_start, tenths * kTicksPerTenth, &moved);
  if (!representable || !SplitLocalTicks(moved)) return Refusal(400, "The start time cannot move that far.");
  // The date comes from the working copy, the time of day from the fields.
  m_start = moved;
  SetStartFields(moved);
  return {};
}

}  // namespace velmarch
