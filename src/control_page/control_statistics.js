// The statistics view: each counter of both teams with large buttons, +1 to count and −1 to take
// one back, each tap one command.
"use strict";
// The counters in the order the program lists them, with their labels.
const STATISTICS = [["shots", "Shots"], ["shotsOnTarget", "Shots on target"], ["corners", "Corners"],
                    ["fouls", "Fouls"], ["offsides", "Offsides"], ["saves", "Saves"]];
const HIGHEST_STATISTIC = 999;

// A counter of team (1 or 2) as the match has it: a whole number in range, else 0.
function statisticOf(snapshot, team, name) {
  const statistics = snapshot && snapshot.statistics;
  const counters = statistics && typeof statistics === "object" ? statistics[TEAM_KEYS[team - 1]] : null;
  const value = counters && typeof counters === "object" ? counters[name] : 0;
  return Number.isInteger(value) && value >= 0 && value <= HIGHEST_STATISTIC ? value : 0;
}

// One team's value of a counter between its two buttons.
function statisticCells(name, team) {
  const minus = element("button", "minus", "−1");
  const value = element("div", "statistic-value", "0");
  const plus = element("button", "plus", "+1");
  minus.id = `${name}${team}-minus`;
  value.id = `${name}${team}`;
  plus.id = `${name}${team}-plus`;
  for (const [button, count] of [[minus, -1], [plus, 1]]) {
    button.dataset.statistic = name;
    button.dataset.team = String(team);
    button.dataset.count = String(count);
  }
  return [minus, value, plus];
}

// Makes the rows once: a counter's label, then each team's −1, value and +1.
function makeStatistics() {
  $("statistics-rows").replaceChildren(...STATISTICS.map(([name, label]) => {
    const row = element("div", "statistic", "");
    row.append(element("div", "label", label), ...statisticCells(name, 1), ...statisticCells(name, 2));
    return row;
  }));
}

// Writes each team's counters.
function showStatistics(snapshot) {
  for (const [name] of STATISTICS) {
    for (const team of [1, 2]) $(`${name}${team}`).textContent = statisticOf(snapshot, team, name);
  }
}

// Whether a statistic button may be tapped as the match stands: −1 only above 0, +1 only below the highest.
function statisticUsable(button) {
  const value = statisticOf(match, Number(button.dataset.team), button.dataset.statistic);
  return Number(button.dataset.count) < 0 ? value > 0 : value < HIGHEST_STATISTIC;
}

// Binds the statistic buttons: each tap sends one command.
function wireStatistics() {
  makeStatistics();
  $("statistics-rows").addEventListener("click", (event) => {
    const button = event.target.closest("[data-statistic]");
    if (!button || button.disabled) return;
    send("statistic", { team: Number(button.dataset.team), name: button.dataset.statistic,
                        add: Number(button.dataset.count) });
  });
}
