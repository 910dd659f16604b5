// The match as the page shows it: the clock, the scores, the teams, the period buttons of the
// format, and which buttons work.
"use strict";
const NO_PERIOD = "No time";
const TEAM_NAMES = ["Home", "Away"];
// Teams 1 and 2 as the match and the teams command name them.
const TEAM_KEYS = ["home", "away"];
const commandButtons = () => document.querySelectorAll("#panel button");

let additionalEdited = false;
let formatName = "";       // the format whose period buttons are shown; "" before the first match
let periodNames = [NO_PERIOD, "Time 1", "Time 2"];
let penaltiesPeriod = 0;   // the shoot-out's period, 0 when the format has none
let teams = null;          // the match's teams as last shown; null when none are set up
let teamsEdited = false;
let teamsSeen;             // the match's teams as last read, to read the squads again when they change
let shownAt = 0;           // performance.now() when the match was last shown, for the break's countdown
let phaseTimer = null;     // the countdown's next redraw

// Writes a match into the page; the additional-minutes field is left alone while it is being edited.
function show(snapshot) {
  match = snapshot;
  showFormat(snapshot.format);
  shownAt = performance.now();
  $("clock").textContent = snapshot.running ? snapshot.broadcast : "---";
  showClockDetail();
  $("score1").textContent = snapshot.score1;
  $("score2").textContent = snapshot.score2;
  $("period-name").textContent = snapshot.periodName || NO_PERIOD;
  if (document.activeElement !== $("additional") && !additionalEdited) {
    $("additional").value = additionalOnAir(snapshot);
  }
  if ("teams" in snapshot) showTeams(snapshot.teams);
  if ("lineups" in snapshot) showLineups(snapshot.lineups);
  showMatchLine(snapshot);
  showEvents();
  showShootout(shootoutOf(snapshot));
  showStatistics(snapshot);
  enableButtons();
}

// A break's time left as the desk counts it, "14:32", the seconds rounded up.
function countdownText(ms) {
  const seconds = Math.ceil(Math.max(0, ms) / 1000);
  return String(Math.floor(seconds / 60)).padStart(2, "0") + ":" + String(seconds % 60).padStart(2, "0");
}

// The desk's line between periods, sinceMs after the snapshot: "Half-time: 14:32 to Time 2",
// "Break: 00:45 to Penalties", "Full time"; "" before kick-off and during play.
function phaseText(snapshot, sinceMs) {
  if (snapshot.phase === "fullTime") return "Full time";
  const pause = snapshot.phase === "break" ? snapshot.break : null;
  if (pause === null || typeof pause !== "object") return "";
  const kind = pause.halfTime === true ? "Half-time" : "Break";
  const next = typeof pause.next === "string" ? pause.next : "";
  if (!Number.isInteger(pause.remainingMs)) return kind + " before " + next;
  return kind + ": " + countdownText(pause.remainingMs - sinceMs) + " to " + next;
}

// Under the clock: the face while a period runs, else the phase with the break counting down, on
// the desk and in the other views' match line; redrawn each time the countdown's second turns.
function showClockDetail() {
  clearTimeout(phaseTimer);
  phaseTimer = null;
  const sinceMs = performance.now() - shownAt;
  const phase = match.running ? "" : phaseText(match, sinceMs);
  $("clock-detail").textContent = match.running ? match.clock : phase;
  if (!match.running) $("match-line-clock").textContent = phase;
  const pause = match.phase === "break" ? match.break : null;
  const left = pause && Number.isInteger(pause.remainingMs) ? pause.remainingMs - sinceMs : 0;
  if (!match.running && left > 0) phaseTimer = setTimeout(showClockDetail, ((Math.ceil(left) - 1) % 1000) + 1);
}

// The additional minutes the graphics show now: those announced for the period that runs, 0 at a
// break and in a later period; a program that does not say falls back on the minutes announced.
function additionalOnAir(snapshot) {
  return Number.isInteger(snapshot.additionalShown) ? snapshot.additionalShown : Number(snapshot.additionalMinutes) || 0;
}

// The match in one line for the views without the desk's clock: "Time 2 54' +3 1-0".
function showMatchLine(snapshot) {
  const additional = additionalOnAir(snapshot);
  $("match-line-period").textContent = snapshot.periodName || NO_PERIOD;
  $("match-line-clock").textContent = snapshot.running ? snapshot.broadcast + (additional > 0 ? " +" + additional : "") : phaseText(snapshot, 0);
  $("match-line-score").textContent = Number(snapshot.score1) + "-" + Number(snapshot.score2);
}

// A team as the page names it: its name when the match has one, else "Home" or "Away".
function teamName(number) {
  return teamText(TEAM_KEYS[number - 1], "name") || TEAM_NAMES[number - 1] || "";
}

// One text of a team as the match has it ("" when not set).
function teamText(teamKey, text) {
  const team = teams && Object.hasOwn(teams, teamKey) ? teams[teamKey] : null;
  const value = team && typeof team === "object" && Object.hasOwn(team, text) ? team[text] : "";
  return typeof value === "string" ? value : "";
}

// Names the teams beside their scores, kicks and event buttons, and fills the teams form unless
// someone is typing in it.
function showTeams(value) {
  teams = value && typeof value === "object" ? value : null;
  const seen = JSON.stringify(teams);
  if (seen !== teamsSeen) {
    teamsSeen = seen;
    loadSquads();
  }
  for (const number of [1, 2]) {
    for (const id of ["score" + number + "-label", "kick" + number + "-label", "event-team-" + number, "first-" + number,
                      "statistics-name-" + number]) {
      $(id).textContent = teamName(number);
    }
  }
  if (teamsEdited) return;
  for (const input of document.querySelectorAll("#teams-form input")) {
    input.value = teamText(input.dataset.team, input.dataset.text);
  }
}

// Makes one period button per period of the format, "Penalties" after them when it has a
// shoot-out, and "No time" last; the names are the server's, set as text only.
function showFormat(format) {
  if (!format || typeof format.name !== "string" || format.name === formatName || !Array.isArray(format.periods)) return;
  formatName = format.name;
  periodNames = [NO_PERIOD, ...format.periods.map((period) => String(period.name))];
  penaltiesPeriod = format.penalties === true ? periodNames.length : 0;
  if (penaltiesPeriod) periodNames.push("Penalties");
  const buttons = periodNames.slice(1).map((name, index) => {
    const button = document.createElement("button");
    button.id = "period-" + (index + 1);
    button.dataset.period = String(index + 1);
    button.textContent = name;
    return button;
  });
  $("periods").replaceChildren(...buttons, $("no-time"));
  $("periods").classList.toggle("crowded", buttons.length + 1 > 3);
  offerShootoutView(penaltiesPeriod !== 0);
}

// The buttons work only while the page is live; the kick buttons only while an undecided shoot-out
// runs, the coin toss while it runs before its first kick, the undo while it runs and has a kick to
// take back, a kick's mark while the shoot-out has kicks, and "Record" once a team and a kind are chosen.
function enableButtons() {
  const shootout = match ? shootoutOf(match) : null;
  const kicks = shootout ? shootout.kicks1.length + shootout.kicks2.length : 0;
  const kicking = inShootout() && shootout !== null;
  for (const button of commandButtons()) {
    // Choosing and editing send nothing, so they work without a connection too.
    let usable = live || button.classList.contains("local");
    if (button.dataset.kick) usable = usable && kicking && !shootout.decided;
    if (button.dataset.first) usable = usable && kicking && kicks === 0;
    if (button.id === "kick-undo") usable = usable && kicking && kicks > 0;
    if (button.id === "event-record") usable = usable && eventTeam !== 0 && eventKind !== "";
    if (button.dataset.statistic) usable = usable && statisticUsable(button);
    button.disabled = !usable;
  }
}
