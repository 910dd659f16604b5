// The editor of one listed event, which changes its players and minute, and its deletion.
"use strict";

// A labelled text field of an event's editor.
function editorField(parent, id, label, value) {
  const field = element("label");
  const input = element("input");
  input.id = id;
  input.type = "text";
  input.autocomplete = "off";
  input.spellcheck = false;
  input.value = value;
  field.append(element("span", "field-label", label), input);
  parent.append(field);
  return input;
}

// Opens the editor of one event in its row: its player (or players) and its minute.
function openEditor(event) {
  if (editing) closeEditor();
  const row = $("event-" + event.id);
  if (!row) return;
  editing = event.id;
  const substitution = event.type === "substitution";
  const fields = element("div", "row " + (substitution ? "three-fields" : "two"));
  const player = editorField(fields, row.id + "-player", substitution ? "Player off" : "Player",
                             playerText(substitution ? event.playerOff : event.player));
  const playerOn = substitution ? editorField(fields, row.id + "-player-on", "Player on", playerText(event.playerOn)) : null;
  const minute = editorField(fields, row.id + "-minute", "Minute", String(event.minute ?? ""));
  const team = squadTeam(event.team, event.ownGoal === true);
  for (const input of [player, playerOn].filter(Boolean)) {
    const select = element("select");
    select.id = input.id + "-squad";
    select.setAttribute("aria-label", "From the squad");
    input.after(select);
    fillSquad(select, input, team);
    pickFrom(select, input);
  }
  const buttons = element("div", "row two");
  const save = element("button", "goal", "Save");
  save.id = row.id + "-save";
  save.addEventListener("click", () => saveEdit(event, player, playerOn, minute));
  const cancel = element("button", "local", "Cancel");
  cancel.id = row.id + "-cancel";
  cancel.addEventListener("click", closeEditor);
  buttons.append(save, cancel);
  const editor = element("div", "event-editor");
  editor.append(fields, buttons);
  row.append(editor);
  enableButtons();
  player.focus();
}

// Closes the editor and draws the list as the match has it now.
function closeEditor() {
  editing = 0;
  eventsShown = "";
  showEvents();
  enableButtons();
}

// A typed minute as an event keeps it: "45+2" gets its apostrophe.
function minuteValue(text) {
  const typed = text.trim();
  return /^\d{1,3}(\+\d{1,3})?$/.test(typed) ? typed + "'" : typed;
}

// Sends what the editor changed; nothing changed closes it without a command.
async function saveEdit(event, player, playerOn, minute) {
  const substitution = event.type === "substitution";
  const body = { id: event.id };
  if (player.value.trim() !== playerText(substitution ? event.playerOff : event.player)) {
    body[substitution ? "playerOff" : "player"] = playerValue(player.value);
  }
  if (playerOn && playerOn.value.trim() !== playerText(event.playerOn)) body.playerOn = playerValue(playerOn.value);
  if (minute.value.trim() !== String(event.minute ?? "")) body.minute = minuteValue(minute.value);
  if (Object.keys(body).length === 1 || await send("event", body)) closeEditor();
}

// Deletes an event once the question is answered yes.
function deleteEvent(event) {
  if (confirm("Delete " + String(event.minute ?? "") + " " + describe(event) + " ?")) send("event", { id: event.id, delete: true });
}
