// The line-ups in the teams view: each team's squad as a list to tick the starters off, the ticks
// the match's line-up until someone changes them, and a button that sends the ticked players.
"use strict";

const MOST_STARTERS = 11;
let lineups = null;                          // the match's line-ups as last shown
const lineupsEdited = { home: false, away: false };

// The squad numbers of a team's line-up in the match: [9, 1, ...].
function lineupNumbers(teamKey) {
  const lineup = lineups && Object.hasOwn(lineups, teamKey) ? lineups[teamKey] : null;
  const players = lineup && Array.isArray(lineup.lineup) ? lineup.lineup : [];
  return players.filter((player) => player && Number.isInteger(player.number)).map((player) => String(player.number));
}

// Makes one box a squad player for each team, ticked where the match's line-up has him; a team
// whose ticks are being changed keeps them.
function showLineupChoices() {
  for (const teamKey of TEAM_KEYS) {
    if (lineupsEdited[teamKey]) continue;
    const starting = lineupNumbers(teamKey);
    const boxes = (squads[teamKey] ?? []).map((player) => {
      const box = document.createElement("input");
      box.type = "checkbox";
      box.value = player.number;
      box.checked = starting.includes(player.number);
      const label = element("label", "lineup-player", "");
      label.append(box, document.createTextNode(" " + player.text));
      return label;
    });
    $(teamKey + "-lineup-players").replaceChildren(...boxes);
    $(teamKey + "-lineup").hidden = boxes.length === 0;
  }
}

// Takes the match's line-ups.
function showLineups(value) {
  const seen = JSON.stringify(value ?? null);
  if (seen === JSON.stringify(lineups)) return;
  lineups = value && typeof value === "object" ? value : null;
  showLineupChoices();
}

// Sends a team's ticked players as its line-up.
async function saveLineup(teamKey) {
  const ticked = [...$(teamKey + "-lineup-players").querySelectorAll("input:checked")].map((box) => Number(box.value));
  if (ticked.length > MOST_STARTERS) {
    showMessage(`At most ${MOST_STARTERS} players start: nothing was sent.`);
    return;
  }
  if (!(await send("lineup", { team: TEAM_KEYS.indexOf(teamKey) + 1, lineup: ticked }))) return;
  lineupsEdited[teamKey] = false;
  showLineupChoices();
}

// Binds each team's list and its button.
function wireLineups() {
  for (const teamKey of TEAM_KEYS) {
    $(teamKey + "-lineup-players").addEventListener("change", () => { lineupsEdited[teamKey] = true; });
    $(teamKey + "-lineup-save").addEventListener("click", () => saveLineup(teamKey));
  }
}
