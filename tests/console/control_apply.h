// Remote commands handed to the operator logic as the server thread hands them, for the console tests.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "control_target.h"

namespace velmarch::test {

// A ticket as the server holds one: claimable once unless the server already gave up.
class RecordingTicket : public ControlTicket {
 public:
  bool Claim() override { return !givenUp && !claimed.exchange(true); }
  void Complete(const ControlOutcome& result) override { outcome = result; }

  bool givenUp = false;
  std::atomic<bool> claimed{false};
  std::optional<ControlOutcome> outcome;
};

// A command without restart or If-Match, as most clients send it.
inline ControlCommand Command(ControlTarget target, ControlOperation operation, std::int64_t value) {
  ControlCommand command;
  command.target = target;
  command.operation = operation;
  command.value = value;
  return command;
}

// A shoot-out command recording a kick of team.
inline ControlCommand KickCommand(int team, KickResult kick) {
  ControlCommand command;
  command.target = ControlTarget::kShootout;
  command.team = team;
  command.kick = kick;
  return command;
}

// A shoot-out command taking back the last kick.
inline ControlCommand UndoKickCommand() {
  ControlCommand command;
  command.target = ControlTarget::kShootout;
  command.undo = true;
  return command;
}

// A shoot-out command setting who kicks first, as the coin toss gave it.
inline ControlCommand TossCommand(int first) {
  ControlCommand command;
  command.target = ControlTarget::kShootout;
  command.first = first;
  return command;
}

// A shoot-out command changing what became of team's kick number (from 1).
inline ControlCommand CorrectKickCommand(int team, int number, KickResult kick) {
  ControlCommand command = KickCommand(team, kick);
  command.kickNumber = number;
  return command;
}

// An event command: records one without an id, edits or deletes the event with one.
inline ControlCommand EventControl(EventCommand event) {
  ControlCommand command;
  command.target = ControlTarget::kEvent;
  command.event = std::move(event);
  return command;
}

// A teams command with the home team's texts and the away team's.
inline ControlCommand TeamsControl(TeamTexts home, TeamTexts away = {}) {
  ControlCommand command;
  command.target = ControlTarget::kTeams;
  command.teams = {std::move(home), std::move(away)};
  return command;
}

// Submits one command as the server thread would and lets the UI thread run it.
template <typename Harness>
ControlOutcome Apply(Harness& h, const ControlCommand& command) {
  auto ticket = std::make_shared<RecordingTicket>();
  h.console.SubmitControl(command, ticket);
  EXPECT_EQ(h.view.RunPosted(), 1U);
  if (!ticket->outcome) ADD_FAILURE() << "the command was not completed";
  return ticket->outcome.value_or(Refused(ControlVerdict::kBusy, "not completed"));
}

template <typename Harness>
ControlOutcome Apply(Harness& h, ControlTarget target, ControlOperation operation, std::int64_t value) {
  return Apply(h, Command(target, operation, value));
}

}  // namespace velmarch::test
