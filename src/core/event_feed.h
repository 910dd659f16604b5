// The teams and the match's events as the feeds write them, and the texts people read of them.
#pragma once

#include <string>

#include "match_events.h"
#include "match_teams.h"

namespace velmarch {

// null when nothing is set up, else {"home": {"name", "short", "colour", "textColour"}, "away": {...}},
// each text "" when not set; the squads stay in the program.
std::string TeamsJson(const MatchTeams& teams);

// The squad lists, for the people who record events: {"home": [{"number": 9, "name": "A. Striker"},
// ...], "away": [...]}, each in the order of the teams file, [] for a team without one.
std::string SquadsJson(const MatchTeams& teams);

// One event: {"id", "type", "team", "minute"} and then by type: a goal "player", "ownGoal",
// "penalty"; a yellow card "player"; a red card "player", "secondYellow"; a substitution
// "playerOff", "playerOn". A player is {"number": n or null, "name": text or null}, or null.
std::string EventJson(const MatchEvent& event);

// The events in the order recorded, as an array of EventJson.
std::string EventsJson(const MatchEvents& events);

// How a person names a player: "9 A. Striker", "9", "A. Striker", or "" when not known.
std::string PlayerText(const EventPlayer& player);

// The caption of an event's lower third: "GOAL 46' 9 A. Striker", "OWN GOAL 12'", "PENALTY GOAL 30' 10",
// "YELLOW CARD 23' 4 B. Back", "RED CARD 80'", "SECOND YELLOW 85' 6", "SUBSTITUTION 60' 14 on, 7 off".
std::string EventCaption(const MatchEvent& event);

}  // namespace velmarch
