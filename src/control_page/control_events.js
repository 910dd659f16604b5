// The events panel: the match's events as the stream and /match.json bring them, drawn newest
// first, and the choice of team, kind and players that records a new one.
"use strict";
// What each kind button records: the event's type and marks.
const EVENT_KINDS = new Map([
  ["goal", { type: "goal" }],
  ["own-goal", { type: "goal", ownGoal: true }],
  ["penalty", { type: "goal", penalty: true }],
  ["yellow", { type: "yellow" }],
  ["red", { type: "red" }],
  ["second-yellow", { type: "red", secondYellow: true }],
  ["substitution", { type: "substitution" }],
]);

let events = [];           // the match's events, in the order recorded
let eventsRevision = -1;   // the revision they were read at
let eventsShown = "";      // what the list shows, so that it is drawn again only when that changes
let editing = 0;           // the id of the event whose editor is open, 0 for none
let eventTeam = 0;         // the team and kind chosen for the next event: none until chosen
let eventKind = "";
let squads = { home: [], away: [] };  // each team's squad as "9 A. Striker" entries, read with the key

// Takes the whole list of events (from /match.json or a new stream) unless newer ones are shown.
function takeEventList(list, listRevision) {
  if (!Array.isArray(list) || (listRevision !== null && listRevision < eventsRevision)) return;
  events = list;
  if (listRevision !== null) eventsRevision = listRevision;
  showEvents();
}

// Takes one event the stream says was recorded, edited or deleted, unless the list shown is newer.
// A change the list already holds (read from /match.json meanwhile) changes nothing.
function takeEventChange(event, changeRevision, deleted) {
  if (!isListedEvent(event) || (changeRevision !== null && changeRevision < eventsRevision)) return;
  const at = events.findIndex((listed) => listed && listed.id === event.id);
  if (deleted) {
    events = events.filter((listed, index) => index !== at);
  } else {
    events = at < 0 ? [...events, event] : events.map((listed, index) => (index === at ? event : listed));
  }
  if (changeRevision !== null) eventsRevision = changeRevision;
  showEvents();
}

// Whether a value from the server is an event the list can show: an object with a positive id.
function isListedEvent(event) {
  return event !== null && typeof event === "object" && Number.isInteger(event.id) && event.id > 0;
}

// How a person names a player of an event: "9 A. Striker", "9", "A. Striker", or "".
function playerText(player) {
  if (!player || typeof player !== "object") return "";
  const number = Number.isInteger(player.number) ? String(player.number) : "";
  const name = typeof player.name === "string" ? player.name : "";
  return [number, name].filter(Boolean).join(" ");
}

// A typed player as the event command takes him: digits are a squad number, other text a name,
// nothing null.
function playerValue(text) {
  const typed = text.trim();
  if (typed === "") return null;
  return /^\d{1,3}$/.test(typed) ? Number(typed) : typed;
}

// Reads the squad lists with the key; they stay as they were when the server cannot be asked.
async function loadSquads() {
  if (!key) return;
  try {
    const reply = await fetch("/control/squads", {
      headers: { "Authorization": "Bearer " + key }, cache: "no-store", credentials: "omit",
    });
    if (!reply.ok) return;
    const lists = await reply.json();
    squads = { home: squadOf(lists, "home"), away: squadOf(lists, "away") };
    showEventChoice();
    showLineupChoices();
  } catch {
    // A later change of the teams or of the key asks again.
  }
}

// One team's squad from the server's lists, each player checked: { number, text }.
function squadOf(lists, teamKey) {
  const list = lists && Object.hasOwn(lists, teamKey) && Array.isArray(lists[teamKey]) ? lists[teamKey] : [];
  return list.filter((player) => player && Number.isInteger(player.number) && typeof player.name === "string")
    .map((player) => ({ number: String(player.number), text: playerText(player) }));
}

// The team whose squad an event's player comes from: an own goal's scorer plays for the other one.
function squadTeam(team, ownGoal) {
  return ownGoal ? 3 - team : team;
}

// Offers team's squad in select beside input, the entry of input's number chosen; hidden when no
// team is chosen or it has no squad.
function fillSquad(select, input, team) {
  const players = squads[TEAM_KEYS[team - 1]] ?? [];
  const options = players.map((player) => {
    const option = element("option", "", player.text);
    option.value = player.number;
    return option;
  });
  const prompt = element("option", "", "Squad list");
  prompt.value = "";
  select.replaceChildren(prompt, ...options);
  select.hidden = options.length === 0;
  followInput(select, input);
}

// Shows input's player in the list when he is in it, else the prompt.
function followInput(select, input) {
  const typed = input.value.trim();
  select.value = [...select.options].some((option) => option.value === typed) ? typed : "";
}

// Choosing a player from select puts his number in input, which the command then sends; typing in
// input moves the list along.
function pickFrom(select, input) {
  select.addEventListener("change", () => { if (select.value) input.value = select.value; });
  input.addEventListener("input", () => followInput(select, input));
}

// What an event is called in the list and in its questions.
function kindOf(event) {
  if (event.type === "goal") return event.ownGoal === true ? "Own goal" : event.penalty === true ? "Penalty goal" : "Goal";
  if (event.type === "yellow") return "Yellow card";
  if (event.type === "red") return event.secondYellow === true ? "Second yellow" : "Red card";
  if (event.type === "substitution") return "Substitution";
  return "Event";
}

// An event in words: "Goal · Home · 9 A. Striker", "Substitution · Away · 14 on, 7 off".
function describe(event) {
  const parts = [kindOf(event), teamName(event.team)];
  if (event.type === "substitution") {
    const on = playerText(event.playerOn);
    const off = playerText(event.playerOff);
    const change = [on && on + " on", off && off + " off"].filter(Boolean).join(", ");
    if (change) parts.push(change);
  } else if (playerText(event.player)) {
    parts.push(playerText(event.player));
  }
  return parts.filter(Boolean).join(" · ");
}

// An element with a class and a text, the text set as text only.
function element(tag, className, text) {
  const made = document.createElement(tag);
  if (className) made.className = className;
  if (text !== undefined) made.textContent = text;
  return made;
}

// Draws the match's events, newest first, each with its edit and delete buttons; the list is left
// alone while an event is being edited, so an update never takes the typing away.
function showEvents() {
  const shown = JSON.stringify([events, teamName(1), teamName(2)]);
  if (editing || shown === eventsShown) return;
  eventsShown = shown;
  const rows = events.filter(isListedEvent)
    .reverse().map(eventRow);
  $("event-list").replaceChildren(...rows);
  $("no-events").hidden = rows.length > 0;
}

// One row of the list: the minute and the event in words, then its buttons.
function eventRow(event) {
  const row = element("li", "event");
  row.id = "event-" + event.id;
  const line = element("div", "event-row");
  const text = element("div", "event-text");
  text.append(element("span", "event-minute", String(event.minute ?? "")), " ", describe(event));
  const edit = element("button", "local", "Edit");
  edit.id = row.id + "-edit";
  edit.addEventListener("click", () => openEditor(event));
  const remove = element("button", "", "Delete");
  remove.id = row.id + "-delete";
  remove.addEventListener("click", () => deleteEvent(event));
  line.append(text, edit, remove);
  row.append(line);
  return row;
}

// Marks the chosen team and kind, and asks for the players the kind takes.
function showEventChoice() {
  for (const button of document.querySelectorAll("#event-teams [data-team]")) {
    button.setAttribute("aria-pressed", String(Number(button.dataset.team) === eventTeam));
  }
  for (const button of document.querySelectorAll("[data-kind]")) {
    button.setAttribute("aria-pressed", String(button.dataset.kind === eventKind));
  }
  const substitution = eventKind === "substitution";
  $("event-player-label").textContent = substitution ? "Player off" : "Player (number or name)";
  $("event-player-on-field").hidden = !substitution;
  const team = squadTeam(eventTeam, eventKind === "own-goal");
  fillSquad($("event-player-squad"), $("event-player"), team);
  fillSquad($("event-player-on-squad"), $("event-player-on"), team);
  enableButtons();
}

// Records the chosen kind of event for the chosen team with the typed players, then clears the
// choice so that each event is chosen afresh.
async function recordEvent() {
  const kind = EVENT_KINDS.get(eventKind);
  if (!kind || !eventTeam) return;
  const body = { ...kind, team: eventTeam };
  const player = playerValue($("event-player").value);
  if (kind.type === "substitution") {
    const on = playerValue($("event-player-on").value);
    if (player !== null) body.playerOff = player;
    if (on !== null) body.playerOn = on;
  } else if (player !== null) {
    body.player = player;
  }
  if (!(await send("event", body))) return;
  eventTeam = 0;
  eventKind = "";
  $("event-player").value = "";
  $("event-player-on").value = "";
  showEventChoice();
}
