// The desk's commands (periods, additional minutes, the kick-off time, the teams), the wiring of
// every control, and the page's start.
"use strict";

// Sends the texts of the teams form that differ from the match's; an emptied field clears its text.
async function saveTeams(event) {
  event.preventDefault();
  const body = {};
  for (const input of document.querySelectorAll("#teams-form input")) {
    const { team, text } = input.dataset;
    const value = input.value.trim();
    if (value !== teamText(team, text)) (body[team] ??= {})[text] = value;
  }
  if (Object.keys(body).length !== 0 && !(await send("teams", body))) return;
  teamsEdited = false;
  showTeams(teams);
}

// The question a period button asks; setting the period that runs restarts it, which is asked apart.
function askPeriod(period) {
  const name = periodNames[period];
  if (period !== 0 && match && match.running && match.period === period) {
    const question = period === penaltiesPeriod ? "Restart the shoot-out? Its kicks are cleared."
                                                : "Restart " + name + " from 00:00 ?";
    if (confirm(question)) send("period", { set: period, restart: true });
    return;
  }
  if (confirm(period === 0 ? "End the period now ?" : "Start " + name + " now ?")) send("period", { set: period });
}

// Publishes the typed additional minutes; an empty or unreadable field is never sent as 0.
function publishAdditional() {
  const text = $("additional").value.trim();
  const minutes = Number(text);
  if (text === "" || !Number.isInteger(minutes) || minutes < 0 || minutes > 99) {
    showMessage("Enter the additional minutes: a whole number from 0 to 99.");
    return;
  }
  send("additional", { set: minutes });
}

// Binds the buttons and the key form to what they do.
function wire() {
  wireViews();
  wireShootout();
  wireStatistics();
  wireLineups();
  for (const button of document.querySelectorAll("[data-add]")) {
    button.addEventListener("click", () => send(button.dataset.target, { add: Number(button.dataset.add) }));
  }
  // The period buttons are made again for each format, so their row takes their clicks.
  $("periods").addEventListener("click", (event) => {
    const button = event.target.closest("[data-period]");
    if (button && !button.disabled) askPeriod(Number(button.dataset.period));
  });
  for (const button of document.querySelectorAll("[data-tenths]")) {
    button.addEventListener("click", () => send("start", { addTenths: Number(button.dataset.tenths) }));
  }
  $("additional-publish").addEventListener("click", publishAdditional);
  $("additional").addEventListener("input", () => { additionalEdited = true; });
  $("key-form").addEventListener("submit", useKey);
  for (const button of document.querySelectorAll("#event-teams [data-team]")) {
    button.addEventListener("click", () => { eventTeam = Number(button.dataset.team); showEventChoice(); });
  }
  for (const button of document.querySelectorAll("[data-kind]")) {
    button.addEventListener("click", () => { eventKind = button.dataset.kind; showEventChoice(); });
  }
  pickFrom($("event-player-squad"), $("event-player"));
  pickFrom($("event-player-on-squad"), $("event-player-on"));
  $("event-record").addEventListener("click", recordEvent);
  $("teams-form").addEventListener("input", () => { teamsEdited = true; });
  $("teams-form").addEventListener("submit", saveTeams);
}

takeKey();
wire();
setLive(false);
follow();
checkKeptKey();
setInterval(refresh, 1000);
setInterval(watch, 250);
