// OperatorConsole's side of the event and teams commands, on the UI thread: an event is recorded,
// edited or deleted in the working list, a goal's through its team's score field so that the goals
// go on numbering the score; a teams command's texts are all checked before any is set.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "dialog_template.h"
#include "operator_console.h"

namespace velmarch {
namespace {

// The score field of team 1 or 2.
Field ScoreField(int team) { return team == 1 ? kScore1Field : kScore2Field; }

// Why a player named by a command cannot be kept: a shirt number runs from 1 to 99 (0 is none), and
// a name is checked as a team's is. member is the body's name for him.
Result<void> CheckPlayer(const EventPlayer& player, std::string_view member) {
  const std::string subject = "\"" + std::string(member) + "\"";
  if (player.number < 0 || player.number > MatchTeams::kHighestNumber) {
    return Refusal{subject + " must be a shirt number from 1 to " + std::to_string(MatchTeams::kHighestNumber) +
                   " or a name."};
  }
  if (player.name.empty()) return Passed();
  if (const Result<void> name = CheckName(player.name); !name) return Refusal{subject + " " + name.Why().sentence + "."};
  return Passed();
}

// A player by number as the squad lists him: with his name, where the squad has the number.
EventPlayer FromSquad(EventPlayer player, const TeamSetup& squad) {
  if (player.name.empty() && player.number != 0) {
    if (const SquadPlayer* listed = PlayerNumbered(squad, player.number)) player.name = listed->name;
  }
  return player;
}

// Why a command's members do not belong to an event of its type, or do not fit; nothing when they
// may all be set.
Result<void> CheckMembers(const MatchEvent& event, const EventCommand& command) {
  const bool substitution = event.type == EventType::kSubstitution;
  const EventMarks marks{command.ownGoal, command.penalty, command.secondYellow};
  if (const Result<void> checked = CheckMarks(event.type, marks); !checked) {
    return Refusal{checked.Why().sentence + "."};
  }
  if (!substitution && command.playerOn && command.playerOn->Known()) {
    return Refusal{"\"playerOn\" is only for a substitution."};
  }
  if (command.minute && !IsEventMinute(*command.minute)) {
    return Refusal{"\"minute\" must be a minute such as 23' or 45+2'."};
  }
  if (command.player) {
    if (Result<void> player = CheckPlayer(*command.player, substitution ? "playerOff" : "player"); !player) {
      return player;
    }
  }
  if (command.playerOn) return CheckPlayer(*command.playerOn, "playerOn");
  return Passed();
}

// The team whose squad an event's player is from: an own goal's scorer plays for the other side.
int PlayersTeam(const MatchEvent& event) { return event.ownGoal ? 3 - event.team : event.team; }

// A player by number moved to another team's squad: the name the old squad gave him goes, and the
// new squad's comes, where it lists the number; a name typed for him stays as typed.
EventPlayer InOtherSquad(EventPlayer player, const TeamSetup& from, const TeamSetup& to) {
  if (player.number == 0) return player;
  const SquadPlayer* listed = PlayerNumbered(from, player.number);
  if (!player.name.empty() && (listed == nullptr || listed->name != player.name)) return player;
  player.name.clear();
  return FromSquad(player, to);
}

// Sets the members a command gives on event, each player completed from the squad of his team. A
// goal made an own goal, or one no longer, takes its scorer's number to the other squad.
void SetMembers(MatchEvent& event, const EventCommand& command, const MatchTeams& teams) {
  if (command.minute) event.minute = *command.minute;
  const int formerTeam = PlayersTeam(event);
  if (event.type == EventType::kGoal) {
    event.ownGoal = command.ownGoal.value_or(event.ownGoal);
    event.penalty = command.penalty.value_or(event.penalty);
  }
  if (event.type == EventType::kRed) event.secondYellow = command.secondYellow.value_or(event.secondYellow);
  const int playersTeam = PlayersTeam(event);
  if (command.player) {
    event.player = FromSquad(*command.player, teams.Team(playersTeam));
  } else if (playersTeam != formerTeam) {
    event.player = InOtherSquad(event.player, teams.Team(formerTeam), teams.Team(playersTeam));
  }
  if (command.playerOn && event.type == EventType::kSubstitution) {
    event.playerOn = FromSquad(*command.playerOn, teams.Team(event.team));
  }
}

// Sets one text of a team from a command where it gives one: "" clears it, anything else must be a
// name (or a colour). The refusal names the team and the text: "The home team's colour must be ...".
Result<void> SetTeamText(std::string& text, const std::optional<std::string>& given, bool colour, int team,
                         std::string_view what) {
  if (!given) return Passed();
  const std::string subject = "The " + std::string(TeamKey(team)) + " team's " + std::string(what);
  if (!given->empty()) {
    if (colour && !IsColour(*given)) return Refusal{subject + " must be a colour #rrggbb, such as #1f4ea8."};
    if (!colour) {
      if (const Result<void> name = CheckName(*given); !name) return Refusal{subject + " " + name.Why().sentence + "."};
    }
  }
  text = *given;
  return Passed();
}

}  // namespace

// One event command: an id names the event to edit or delete; without one it records a new event.
ControlOutcome OperatorConsole::ApplyEventControl(const ControlCommand& command) {
  if (!command.event) return Refused(ControlVerdict::kInvalid, "Unknown command.");
  const EventCommand& event = *command.event;
  if (event.id == 0) return RecordRemoteEvent(event);
  if (event.remove) return DeleteRemoteEvent(event.id);
  return EditRemoteEvent(event);
}

// A goal counts in its team's score at once: one the score field cannot take is refused before
// anything changes, as is one while the operator types in that field.
ControlOutcome OperatorConsole::RecordRemoteEvent(const EventCommand& command) {
  if (!command.type) {
    return Refused(ControlVerdict::kInvalid, "An event needs its \"type\": goal, yellow, red or substitution.");
  }
  if (command.team != 1 && command.team != 2) {
    return Refused(ControlVerdict::kInvalid, "An event needs its \"team\": 1 or 2.");
  }
  MatchEvent event{.type = *command.type, .team = command.team, .minute = MinuteNow()};
  if (const Result<void> members = CheckMembers(event, command); !members) {
    return Refused(ControlVerdict::kInvalid, members.Why());
  }
  SetMembers(event, command, m_teams);
  const bool goal = event.type == EventType::kGoal;
  if (goal) {
    // A kick of the shoot-out is no goal of the match: the score it would raise is the match's.
    if (IsShootoutPeriod(m_period)) {
      return Refused(ControlVerdict::kConflict,
                     "The shoot-out is running: record its kicks as kicks; no goal was recorded.");
    }
    const Field field = ScoreField(event.team);
    if (auto refusal = TypingRefusal(field)) return *refusal;
    if (FieldValue(field) >= FieldMaximum(field)) {
      return Refused(ControlVerdict::kConflict, "Score " + std::to_string(event.team) + " is at its highest, " +
                                                    std::to_string(FieldMaximum(field)) +
                                                    "; the goal was not recorded.");
    }
  }
  const std::optional<int> id = RecordEvent(m_events, std::move(event));
  if (!id) {
    return Refused(
        ControlVerdict::kConflict,
        "The match keeps no more than " + std::to_string(MatchEvents::kMostOtherEvents) + " cards and substitutions.");
  }
  if (goal) {
    StepScoreField(command.team, 1);
  } else {
    PublishRecords();
  }
  ControlOutcome recorded;
  recorded.eventId = *id;
  return recorded;
}

// An event keeps its type and team: the score a goal counts in and the members it has follow them.
ControlOutcome OperatorConsole::EditRemoteEvent(const EventCommand& command) {
  if (command.type || command.team != 0) {
    return Refused(ControlVerdict::kInvalid,
                   "An event's type and team cannot be changed; delete it and record it again.");
  }
  MatchEvent* event = EventWithId(m_events, command.id);
  if (event == nullptr) return Refused(ControlVerdict::kNotFound, "No event " + std::to_string(command.id) + ".");
  if (const Result<void> members = CheckMembers(*event, command); !members) {
    return Refused(ControlVerdict::kInvalid, members.Why());
  }
  SetMembers(*event, command, m_teams);
  PublishRecords();
  return {};
}

// A goal deleted takes its 1 off its team's score, which the operator must not be typing in.
ControlOutcome OperatorConsole::DeleteRemoteEvent(int id) {
  const MatchEvent* event = EventWithId(m_events, id);
  if (event == nullptr) return Refused(ControlVerdict::kNotFound, "No event " + std::to_string(id) + ".");
  if (event->type != EventType::kGoal) {
    DeleteEvent(m_events, id);
    PublishRecords();
    return {};
  }
  const int team = event->team;
  if (auto refusal = TypingRefusal(ScoreField(team))) return *refusal;
  DeleteEvent(m_events, id);
  StepScoreField(team, -1);
  return {};
}

// The goals already number the score the field is set to, so its handler adds or removes none.
void OperatorConsole::StepScoreField(int team, int step) {
  const Field field = ScoreField(team);
  m_view.SetFieldValue(field, FieldValue(field) + step);
}

// The squads are the teams file's alone; a command sets names, short names and colours.
ControlOutcome OperatorConsole::ApplyTeamsControl(const ControlCommand& command) {
  MatchTeams teams = m_teams;
  for (int team = 1; team <= 2; ++team) {
    const TeamTexts& given = command.teams.at(static_cast<std::size_t>(team - 1));
    TeamSetup& setup = teams.Team(team);
    for (const Result<void>& refusal : {SetTeamText(setup.name, given.name, false, team, "name"),
                         SetTeamText(setup.shortName, given.shortName, false, team, "short name"),
                         SetTeamText(setup.colour, given.colour, true, team, "colour"),
                         SetTeamText(setup.textColour, given.textColour, true, team, "text colour")}) {
      if (!refusal) return Refused(ControlVerdict::kInvalid, refusal.Why());
    }
  }
  m_teams = std::move(teams);
  PublishRecords();
  ShowTeamNames();
  // The next-kick line names the teams too.
  ShowShootout();
  return {};
}

}  // namespace velmarch
