// Drives the control page in headless Chromium at a phone's size against the real operator logic:
// the key from the address is kept and cleared from it, the buttons change the match, a wrong key
// is found as the page opens, a network that goes silent is shown and its late command refused, a
// command based on a view another phone changed is refused, an older reply never replaces a newer
// match, a running period is restarted only after its own question, the teams are set and events
// recorded, listed, edited and deleted from the page, the player picked from the squads the key
// reads, errors move no button, and a
// page of another origin can neither send the key nor change anything without it. Then, under a
// format with extra time and a shoot-out, the period buttons follow the format and the shoot-out is
// played from the page: kicks, undo, the result, the restart question; and under the format with
// the most periods each has its button within the layout. Exits 77 (skipped) where Chromium or
// playwright-core is missing.
"use strict";
const { chromiumOrSkip, launch, startFixture, stopFixture, expectText, run } = require("./browser_support.cjs");
const {
  KEY, matchOf, command, until, matchOnceItHolds, openPhone, chooseView, expectEnabled, expectNoViolations,
} = require("./control_support.cjs");
const { startHoldingRelay } = require("./holding_relay.cjs");

const [fixturePath, browserPath = "/usr/bin/chromium"] = process.argv.slice(2);
const chromium = chromiumOrSkip(browserPath);
const NOT_CONFIRMED = "Not confirmed within 2 s: check the match before pressing again.";
const SHOOTOUT_FORMAT = "2x40+2x10+pen";
// The format with the most periods: three rows of period buttons.
const CROWDED_FORMAT = "4x10+2x5+pen";
// The page's controls that are shown: those of the view shown, and the views' buttons; the shoot-out's
// view is offered only in a format with one.
const CONTROLS = ":is(#top, #panel) :is(button, input):not([hidden], [hidden] *)";
const KICK_BUTTONS = ["#kick1-scored", "#kick1-missed", "#kick2-scored", "#kick2-missed"];
// The fixture's squads as the page lists them, after its prompt.
const HOME_SQUAD = ["Squad list", "9 A. Striker", "14 D. Bench"];
const AWAY_SQUAD = ["Squad list", "4 B. Back", '1 <b>&"'];

// The place of every control on the page, in page coordinates.
async function controlPlaces(page) {
  return page.evaluate((controls) => [...document.querySelectorAll(controls)].map((control) => {
    const box = control.getBoundingClientRect();
    return { id: control.id, left: box.left + scrollX, top: box.top + scrollY, right: box.right + scrollX, bottom: box.bottom + scrollY };
  }), CONTROLS);
}

// The controls shown that cannot be reached: outside the page's width, or covered once scrolled to.
async function unreachableControls(page) {
  return page.evaluate((controls) => [...document.querySelectorAll(controls)].filter((control) => {
    control.scrollIntoView({ block: "center", inline: "center" });
    const box = control.getBoundingClientRect();
    const hit = document.elementFromPoint((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    return box.left < 0 || box.right > innerWidth || !control.contains(hit);
  }).map((control) => control.id), CONTROLS);
}

// The bottom of the lowest control outside the panels (the shoot-out, the events, the teams), which
// may scroll on a phone.
async function mainControlsBottom(page) {
  return page.evaluate((controls) => Math.max(...[...document.querySelectorAll(controls)]
    .filter((control) => !control.closest("section")).map((control) => control.getBoundingClientRect().bottom + scrollY)),
  CONTROLS);
}

// At each size every control of every view is reachable, the landscape phone sees all of the desk's
// without scrolling (all but the panels', which may scroll), and neither a message nor an empty
// field's refusal moves a control.
async function checkLayout(browser, port) {
  await command(port, "additional", { set: 4 });
  for (const viewport of [{ width: 640, height: 360 }, { width: 320, height: 568 }]) {
    const size = `${viewport.width}x${viewport.height}`;
    const page = await openPhone(browser, port, { viewport });
    const views = await page.locator("#views button:not([hidden])").evaluateAll((buttons) => buttons.map((b) => b.dataset.view));
    for (const view of [...views.filter((name) => name !== "desk"), "desk"]) {
      await chooseView(page, view);
      const unreachable = await unreachableControls(page);
      if (unreachable.length) throw new Error(`${size}, ${view}: cannot reach ${unreachable.join(", ")}`);
      const scroll = await page.evaluate(() => [document.documentElement.scrollWidth]);
      if (scroll[0] > viewport.width) throw new Error(`${size}, ${view}: the page is ${scroll[0]} px wide`);
    }
    await page.evaluate(() => scrollTo(0, 0));
    const before = await controlPlaces(page);
    const bottom = await mainControlsBottom(page);
    if (viewport.width > viewport.height && bottom > viewport.height) {
      throw new Error(`${size}: the main controls reach down to ${bottom} px, so some need scrolling`);
    }

    await page.fill("#additional", "");
    await page.tap("#additional-publish");
    await expectText(page, "#message", "Enter the additional minutes: a whole number from 0 to 99.");
    const after = await controlPlaces(page);
    if (JSON.stringify(after) !== JSON.stringify(before)) {
      throw new Error(`${size}: a message moved the controls from ${JSON.stringify(before)} to ${JSON.stringify(after)}`);
    }
    if ((await matchOf(port)).additionalMinutes !== 4) throw new Error(`${size}: an empty field was published`);
    await page.context().close();
  }
}

// A network that holds every packet: the page says the connection is lost and turns its buttons
// off, the command caught in it is shown as not confirmed, and the server refuses it once it
// arrives after its deadline.
async function checkSilentNetwork(browser, port) {
  const relay = await startHoldingRelay(port);
  try {
    const page = await openPhone(browser, relay.port);
    const score = (await matchOf(port)).score1;
    relay.holdFromNextCommand();
    await page.tap("#score1-plus");
    await expectText(page, "#message", NOT_CONFIRMED);
    await expectText(page, "#status", "Connection lost");
    if (!(await page.locator("#score1-plus").isDisabled())) throw new Error("the buttons stayed on without a connection");

    const deadline = /^velmarch-deadline: *(\d+)\r?$/im.exec(relay.heldCommand());
    if (!deadline) throw new Error(`the command carried no deadline: ${relay.heldCommand()}`);
    await until(() => Date.now() > Number(deadline[1]) + 500, "the command's deadline to pass");
    relay.release();
    await expectText(page, "#message", "The command arrived after its deadline; nothing was changed.");
    await expectText(page, "#status", "Live");
    if (await page.locator("#score1-plus").isDisabled()) throw new Error("the buttons stayed off after the connection was back");
    if ((await matchOf(port)).score1 !== score) throw new Error("a command that arrived after its deadline was applied");
    await page.context().close();
  } finally {
    await relay.close();
  }
}

// A reply held until a newer match is shown must not bring the older one back, and the wait is
// shown as not confirmed until the reply comes.
async function checkStaleReply(browser, port) {
  const page = await openPhone(browser, port);
  const score = (await matchOf(port)).score1;
  let held = null;
  await page.route("**/control/score1", async (route) => { held = { route, response: await route.fetch() }; });
  await page.tap("#score1-plus");
  await until(() => held !== null, "the page's command to be answered");
  await command(port, "score1", { add: 1 });
  await expectText(page, "#score1", String(score + 2));
  await expectText(page, "#message", NOT_CONFIRMED);
  await held.route.fulfill({ response: held.response });
  await expectText(page, "#message", "");
  const shown = await page.locator("#score1").textContent();
  if (shown !== String(score + 2)) throw new Error(`an older reply replaced the match: ${shown} shown`);
  await page.context().close();
}

// A phone whose view another phone changed while it asked its question is refused, and shows the
// new match.
async function checkChangedView(browser, port) {
  const page = await openPhone(browser, port);
  const before = await matchOf(port);
  page.once("dialog", async (dialog) => {
    await command(port, "score2", { add: 1 });
    await dialog.accept();
  });
  await page.tap("#no-time");
  await expectText(page, "#message", "The match has changed since your view; nothing was changed.");
  await expectText(page, "#score2", String(before.score2 + 1));
  const after = await matchOf(port);
  if (after.period !== before.period || after.start !== before.start) throw new Error("a command based on a changed view was applied");
  await page.context().close();
}

// Pressing the running period asks whether to restart it, and restarts it only on yes.
async function checkRestart(page, port) {
  const before = await matchOf(port);
  if (!before.running || before.period !== 2) throw new Error(`Time 2 should run: ${JSON.stringify(before)}`);
  const questions = [];
  page.removeAllListeners("dialog");
  page.once("dialog", (dialog) => { questions.push(dialog.message()); dialog.dismiss(); });
  await page.tap("#period-2");
  await until(() => questions.length === 1, "the restart question");
  page.once("dialog", (dialog) => { questions.push(dialog.message()); dialog.accept(); });
  await page.tap("#period-2");
  await until(() => questions.length === 2, "the restart question again");
  if (questions.some((question) => question !== "Restart Time 2 from 00:00 ?")) throw new Error(`asked ${JSON.stringify(questions)}`);
  await matchOnceItHolds(port, (m) => m.period === 2 && m.start !== before.start, "Time 2 to start again");
  page.on("dialog", (dialog) => dialog.accept());
}

// A wrong key is found as the page opens and when "Use key" is pressed; the right one works.
async function checkWrongKey(browser, port) {
  const page = await openPhone(browser, port, { key: "not-the-key", live: false });
  await expectText(page, "#message", "Wrong key: enter the key from the key file.");
  await page.locator("#key-form").waitFor({ state: "visible" });
  await page.fill("#key", "still-not-the-key");
  await page.tap("#key-save");
  await expectText(page, "#key-reason", "That key was refused too. Enter the key from the key file.");
  await page.fill("#key", KEY);
  await page.tap("#key-save");
  await page.locator("#key-form").waitFor({ state: "hidden" });
  // The squads are read once the key is accepted.
  await chooseView(page, "events");
  await page.tap("#event-team-1");
  await expectSquadList(page, "#event-player-squad", HOME_SQUAD);
  const score = (await matchOf(port)).score1;
  await chooseView(page, "desk");
  await page.tap("#score1-plus");
  await expectText(page, "#score1", String(score + 1));
  await page.context().close();
}

// The teams view lists each squad to tick the starters off: the ticks sent become the line-up,
// with the squad's names, and a line-up the program refuses is told and changes nothing.
async function checkLineupTicks(browser, port) {
  const page = await openPhone(browser, port);
  await chooseView(page, "desk");
  await page.locator("#home-lineup").waitFor({ state: "visible" });
  const labels = await page.locator("#away-lineup-players label").allTextContents();
  if (JSON.stringify(labels) !== JSON.stringify([" 4 B. Back", ' 1 <b>&"'])) throw new Error(`away squad ${JSON.stringify(labels)}`);
  if (await page.locator("#away-lineup-players b").count() !== 0) throw new Error("a player's name was read as markup");
  await page.check("#home-lineup-players input[value='9']");
  await page.tap("#home-lineup-save");
  await matchOnceItHolds(port, (m) => JSON.stringify(m.lineups.home.lineup) ===
    JSON.stringify([{ number: 9, name: "A. Striker" }]), "the ticked home line-up");
  await page.locator("#home-lineup-players input[value='9']:checked").waitFor();
  await page.context().close();
}

// The events the server has recorded since before (a list of events), in the order recorded.
async function eventsSince(port, before) {
  const known = new Set(before.map((event) => event.id));
  return (await matchOf(port)).events.filter((event) => !known.has(event.id));
}

// Waits until the server has recorded exactly the expected number of events since before, and
// resolves with them.
async function recordedSince(port, before, count, what) {
  let added;
  await until(async () => (added = await eventsSince(port, before)).length === count, what);
  return added;
}

// Waits until the squad list select offers exactly the expected entries, in order.
async function expectSquadList(page, select, expected) {
  let offered = [];
  await until(async () => JSON.stringify(offered = await page.locator(`${select} option`).allTextContents()) ===
                          JSON.stringify(expected), `${select} to offer ${expected}`)
    .catch((error) => { throw new Error(`${error.message}: it offers ${offered}`); });
  if (!(await page.locator(select).isVisible())) throw new Error(`${select} is hidden`);
}

// Chooses team and kind on the page, types the players or picks the player from the squad list
// and records; resolves with the id the reply carried and the body the page sent.
async function recordOnPage(page, { team, kind, player = "", playerOn = "", pick = "" }) {
  await page.tap(`#event-team-${team}`);
  await page.tap(`#event-kind-${kind}`);
  await page.fill("#event-player", player);
  if (pick) await page.selectOption("#event-player-squad", { label: pick });
  if (playerOn) await page.fill("#event-player-on", playerOn);
  const [reply] = await Promise.all([page.waitForResponse("**/control/event"), page.tap("#event-record")]);
  if (reply.status() !== 200) throw new Error(`recording a ${kind} was answered ${reply.status()}: ${await reply.text()}`);
  const { id } = await reply.json();
  if (!Number.isInteger(id)) throw new Error(`the reply to a recorded ${kind} carried no id`);
  return { id, sent: JSON.parse(reply.request().postData()) };
}

// Fails unless the event's members are the expected ones (the others are not looked at).
function expectEvent(event, expected, what) {
  for (const [name, value] of Object.entries(expected)) {
    if (JSON.stringify(event[name]) !== JSON.stringify(value)) {
      throw new Error(`${what}: ${name} is ${JSON.stringify(event[name])}, expected ${JSON.stringify(value)}`);
    }
  }
}

// The team names typed, one of them markup, show as typed everywhere on the page; events are
// recorded from the page for a second person (a goal with its scorer, cards, a substitution),
// listed newest first, edited and deleted, and /match.json holds each step.
async function checkEventsAndTeams(browser, port) {
  const page = await openPhone(browser, port);
  const questions = [];
  let answer = false;
  page.on("dialog", (dialog) => {
    questions.push(dialog.message());
    return answer ? dialog.accept() : dialog.dismiss();
  });
  const markup = '<b>&"';
  const longName = "Southcastle United Football Club Reserve";
  await page.fill("#home-name", markup);
  await page.fill("#home-short", "B&");
  await page.fill("#home-colour", "#1f4ea8");
  await page.fill("#away-name", longName);
  await page.fill("#away-short", "SCU");
  await page.tap("#teams-save");
  const teams = { home: { name: markup, short: "B&", colour: "#1f4ea8", textColour: "" },
                  away: { name: longName, short: "SCU", colour: "", textColour: "" } };
  await matchOnceItHolds(port, (m) => JSON.stringify(m.teams) === JSON.stringify(teams), "the teams to be set");
  for (const id of ["#score1-label", "#event-team-1"]) await expectText(page, id, markup);
  await expectText(page, "#score2-label", longName);
  // A colour cleared again is sent as "".
  await page.fill("#home-colour", "");
  await page.tap("#teams-save");
  await matchOnceItHolds(port, (m) => m.teams?.home?.colour === "", "the home colour to be cleared");

  // Each team's list is its own squad; an own goal's scorer is picked from the other team's, and a
  // substitution lists the team's squad for both players. The names are text, never markup.
  await chooseView(page, "events");
  await page.tap("#event-team-2");
  await page.tap("#event-kind-goal");
  await expectSquadList(page, "#event-player-squad", AWAY_SQUAD);
  await page.tap("#event-kind-own-goal");
  await expectSquadList(page, "#event-player-squad", HOME_SQUAD);
  await page.tap("#event-team-1");
  await expectSquadList(page, "#event-player-squad", AWAY_SQUAD);
  await page.tap("#event-kind-substitution");
  await expectSquadList(page, "#event-player-squad", HOME_SQUAD);
  await expectSquadList(page, "#event-player-on-squad", HOME_SQUAD);

  // The scorer picked from the list is sent as his number, and the program names him from the squad.
  const before = (await matchOf(port));
  const { id: goalId, sent } = await recordOnPage(page, { team: 1, kind: "goal", pick: "9 A. Striker" });
  if (sent.player !== 9) throw new Error(`the picked scorer was sent as ${JSON.stringify(sent)}`);
  let [goal] = await recordedSince(port, before.events, 1, "the goal");
  expectEvent(goal, { id: goalId, type: "goal", team: 1, player: { number: 9, name: "A. Striker" }, ownGoal: false,
                      penalty: false }, "the goal");
  if ((await matchOf(port)).score1 !== before.score1 + 1) throw new Error("a goal recorded on the phone left the score");
  await expectText(page, `#event-${goalId} .event-text`, `${goal.minute} Goal · ${markup} · 9 A. Striker`);
  // The choice is cleared once recorded, so the next event is chosen afresh.
  await expectEnabled(page, ["#event-record"], false);
  if (await page.locator("#event-player-squad").isVisible()) throw new Error("a squad list is offered with no team chosen");

  const { id: cardId } = await recordOnPage(page, { team: 2, kind: "yellow", player: "B. Back" });
  const { id: sentOffId } = await recordOnPage(page, { team: 2, kind: "second-yellow", player: "4" });
  const { id: changeId } = await recordOnPage(page, { team: 1, kind: "substitution", player: "7", playerOn: "Ünal Çelik" });
  const [, card, sentOff, change] = await recordedSince(port, before.events, 4, "the cards and the substitution");
  expectEvent(card, { id: cardId, type: "yellow", team: 2, player: { number: null, name: "B. Back" } }, "the yellow card");
  expectEvent(sentOff, { id: sentOffId, type: "red", team: 2, secondYellow: true }, "the second yellow");
  expectEvent(change, { id: changeId, type: "substitution", team: 1, playerOn: { number: null, name: "Ünal Çelik" } },
              "the substitution");
  if (change.playerOff?.number !== 7) throw new Error(`the player off is ${JSON.stringify(change.playerOff)}`);
  await expectText(page, `#event-${changeId} .event-text`, `${change.minute} Substitution · ${markup} · Ünal Çelik on, 7 off`);
  const listed = await page.locator("#event-list li").evaluateAll((rows) => rows.slice(0, 4).map((row) => row.id));
  const newestFirst = [changeId, sentOffId, cardId, goalId].map((id) => `event-${id}`);
  if (JSON.stringify(listed) !== JSON.stringify(newestFirst)) throw new Error(`the list begins ${listed}`);
  if (await page.locator("#panel b").count() !== 0) throw new Error("a team name was taken for markup");

  // The goal's scorer and minute edited; "45+2" gets its apostrophe.
  await page.tap(`#event-${goalId}-edit`);
  await page.fill(`#event-${goalId}-player`, "10");
  await page.fill(`#event-${goalId}-minute`, "45+2");
  await page.tap(`#event-${goalId}-save`);
  await until(async () => {
    goal = (await matchOf(port)).events.find((event) => event.id === goalId);
    return goal?.player?.number === 10 && goal.minute === "45+2'";
  }, "the goal to be edited");
  await expectText(page, `#event-${goalId} .event-text`, `45+2' Goal · ${markup} · 10`);

  // A delete asks first; no deletes nothing, yes deletes the card alone.
  await page.tap(`#event-${cardId}-delete`);
  await until(() => questions.length === 1, "the delete question");
  if (questions[0] !== `Delete ${card.minute} Yellow card · ${longName} · B. Back ?`) throw new Error(`asked ${questions[0]}`);
  if ((await eventsSince(port, before.events)).length !== 4) throw new Error("a dismissed delete deleted");
  answer = true;
  await page.tap(`#event-${cardId}-delete`);
  await until(async () => !(await matchOf(port)).events.some((event) => event.id === cardId), "the card to be deleted");
  await page.locator(`#event-${cardId}`).waitFor({ state: "detached" });
  const left = (await eventsSince(port, before.events)).map((event) => event.id);
  if (JSON.stringify(left) !== JSON.stringify([goalId, sentOffId, changeId])) throw new Error(`left ${left}`);

  // Another page opened now shows the teams in its form and every text as typed.
  const second = await openPhone(browser, port);
  await until(async () => (await second.inputValue("#home-name")) === markup, "the form to show the home name");
  await expectText(second, `#event-${changeId} .event-text`, `${change.minute} Substitution · ${markup} · Ünal Çelik on, 7 off`);
  await second.context().close();
  await page.context().close();
}

// The texts of every element selector finds, in page order.
async function textsOf(page, selector) {
  return page.locator(selector).allTextContents();
}

// Fails unless the page's standing, next-kick line and kick marks are the expected ones.
async function expectShootout(page, { standing, next, kicks1, kicks2 }) {
  await expectText(page, "#shootout-standing", standing);
  await expectText(page, "#shootout-next", next);
  await expectText(page, "#kicks1", kicks1);
  await expectText(page, "#kicks2", kicks2);
}

// Under the standard format the page has the two halves and no shoot-out.
async function checkStandardFormat(page) {
  const periods = await textsOf(page, "#periods button");
  if (JSON.stringify(periods) !== JSON.stringify(["Time 1", "Time 2", "No time"])) throw new Error(`periods ${periods}`);
  if (await page.locator("#shootout").isVisible()) throw new Error("a shoot-out panel without a shoot-out in the format");
}

// A kick whose reply is held past CONFIRM_MS is shown as not confirmed, carries the key, the
// revision and a deadline like every command, and is shown once its reply comes.
async function checkHeldKick(page) {
  let held = null;
  await page.route("**/control/shootout", async (route) => { held = { route, response: await route.fetch() }; });
  await page.tap("#kick2-scored");
  await until(() => held !== null, "the kick to be answered");
  const request = held.route.request();
  const headers = request.headers();
  if (headers.authorization !== `Bearer ${KEY}` || !/^"\d+"$/.test(headers["if-match"] || "") ||
      !/^\d+$/.test(headers["velmarch-deadline"] || "")) {
    throw new Error(`the kick was sent with ${JSON.stringify(headers)}`);
  }
  if (request.postData() !== '{"team":2,"kick":"scored"}') throw new Error(`the kick was sent as ${request.postData()}`);
  await expectText(page, "#message", NOT_CONFIRMED);
  await held.route.fulfill({ response: held.response });
  await page.unroute("**/control/shootout");
  await expectText(page, "#message", "");
}

// The shoot-out played from the page under a format that has one: the period buttons are the
// format's, kicks and undo change what the page and /match.json show, a decided shoot-out takes no
// kick until undo reopens it, the result outlasts the period, and a restart asks its own question.
async function checkShootout(browser) {
  const { fixture, ports } = startFixture(fixturePath, [KEY, SHOOTOUT_FORMAT]);
  const { first: port } = await ports;
  const page = await openPhone(browser, port);
  const questions = [];
  let answer = true;
  page.on("dialog", (dialog) => {
    questions.push(dialog.message());
    return answer ? dialog.accept() : dialog.dismiss();
  });
  const periods = await textsOf(page, "#periods button");
  const expected = ["Time 1", "Time 2", "Extra 1", "Extra 2", "Penalties", "No time"];
  if (JSON.stringify(periods) !== JSON.stringify(expected)) throw new Error(`the period buttons are ${periods}`);
  await expectShootout(page, { standing: "Pens 0-0", next: "Start Penalties to record the kicks.", kicks1: "", kicks2: "" });
  await expectEnabled(page, [...KICK_BUTTONS, "#kick-undo"], false);

  await page.tap("#score1-plus");
  await expectText(page, "#score1", "1");
  await page.tap("#period-3");
  await expectText(page, "#period-name", "Extra 1");
  await expectEnabled(page, KICK_BUTTONS, false);
  // Between the two periods of extra time the line under the clock counts the minute's break down.
  await page.tap("#no-time");
  await expectText(page, "#period-name", "No time");
  await page.waitForFunction(() => /^Break: 00:5\d to Extra 2$/.test(document.querySelector("#clock-detail").textContent),
                             null, { timeout: 5000 })
    .catch(async () => { throw new Error(`the break shows "${await page.locator("#clock-detail").textContent()}"`); });
  await page.tap("#period-5");
  await expectText(page, "#period-name", "Penalties");
  await chooseView(page, "shootout");
  await expectShootout(page, { standing: "Pens 0-0", next: "First kick: either team", kicks1: "", kicks2: "" });
  await expectEnabled(page, KICK_BUTTONS, true);
  await expectEnabled(page, ["#kick-undo"], false);

  // A kick adds a mark and moves no control; the coin toss below them goes.
  const before = await controlPlaces(page);
  await page.tap("#kick1-scored");
  await expectShootout(page, { standing: "Pens 1-0", next: "Next kick: Away", kicks1: "●", kicks2: "" });
  const after = await controlPlaces(page);
  const moved = before.filter((place) => !place.id.startsWith("first-") &&
                                         JSON.stringify(after.find((other) => other.id === place.id)) !== JSON.stringify(place));
  if (moved.length) throw new Error(`a kick moved ${moved.map((place) => place.id)}`);
  await expectEnabled(page, ["#kick-undo"], true);
  await page.tap("#kick2-missed");
  await expectText(page, "#kicks2", "✕");
  await page.tap("#kick1-scored");
  await expectShootout(page, { standing: "Pens 2-0", next: "Next kick: Away", kicks1: "●●", kicks2: "✕" });
  await checkHeldKick(page);
  await expectShootout(page, { standing: "Pens 2-1", next: "Next kick: Home", kicks1: "●●", kicks2: "✕●" });
  await page.tap("#kick-undo");
  await expectShootout(page, { standing: "Pens 2-0", next: "Next kick: Away", kicks1: "●●", kicks2: "✕" });

  // 3-0 with two kicks each to come, then Away misses its third: Home can no longer be caught.
  await page.tap("#kick2-missed");
  await expectText(page, "#kicks2", "✕✕");
  await page.tap("#kick1-scored");
  await expectShootout(page, { standing: "Pens 3-0", next: "Next kick: Away", kicks1: "●●●", kicks2: "✕✕" });
  await page.tap("#kick2-missed");
  await expectShootout(page, { standing: "Pens 3-0", next: "Home wins the shoot-out.", kicks1: "●●●", kicks2: "✕✕✕" });
  await expectText(page, "#clock-detail", "Pens 3-0 Team 1");
  await expectEnabled(page, KICK_BUTTONS, false);
  await expectEnabled(page, ["#kick-undo"], true);
  const decided = await matchOf(port);
  const shootout = { kicks1: ["scored", "scored", "scored"], kicks2: ["missed", "missed", "missed"], goals1: 3, goals2: 0,
                     next: 1, decided: true, winner: 1, first: 1 };
  if (JSON.stringify(decided.shootout) !== JSON.stringify(shootout) || decided.score1 !== 1 || decided.score2 !== 0) {
    throw new Error(`the server holds ${JSON.stringify(decided)}`);
  }
  if (await command(port, "shootout", { team: 2, kick: "scored" }) !== 409) throw new Error("a decided shoot-out took a kick");

  // Undo reopens it; the result then stays once the period ends.
  await page.tap("#kick-undo");
  await expectShootout(page, { standing: "Pens 3-0", next: "Next kick: Away", kicks1: "●●●", kicks2: "✕✕" });
  await expectEnabled(page, KICK_BUTTONS, true);
  await page.tap("#kick2-missed");
  await expectText(page, "#shootout-next", "Home wins the shoot-out.");
  await chooseView(page, "desk");
  await page.tap("#no-time");
  await expectText(page, "#period-name", "No time");
  await expectText(page, "#clock-detail", "Full time");
  await expectShootout(page, { standing: "Pens 3-0", next: "Home wins the shoot-out.", kicks1: "●●●", kicks2: "✕✕✕" });
  await expectEnabled(page, [...KICK_BUTTONS, "#kick-undo"], false);
  if (!(await matchOf(port)).shootout?.decided) throw new Error("the result went with the period");

  // Starting Penalties again begins a fresh shoot-out; pressing it while it runs asks before clearing.
  await page.tap("#period-5");
  await expectShootout(page, { standing: "Pens 0-0", next: "First kick: either team", kicks1: "", kicks2: "" });
  await chooseView(page, "shootout");
  await page.tap("#kick1-missed");
  await expectText(page, "#kicks1", "✕");
  await chooseView(page, "desk");
  answer = false;
  await page.tap("#period-5");
  await until(() => questions.length === 6, "the restart question");
  answer = true;
  if ((await matchOf(port)).shootout.kicks1.length !== 1) throw new Error("a dismissed restart cleared the kicks");
  await page.tap("#period-5");
  await expectText(page, "#kicks1", "");
  const asked = ["Start Extra 1 now ?", "End the period now ?", "Start Penalties now ?", "End the period now ?",
                 "Start Penalties now ?",
                 "Restart the shoot-out? Its kicks are cleared.", "Restart the shoot-out? Its kicks are cleared."];
  if (JSON.stringify(questions) !== JSON.stringify(asked)) throw new Error(`asked ${JSON.stringify(questions)}`);
  if ((await matchOf(port)).score1 !== 1) throw new Error("the shoot-out changed the match score");
  await page.context().close();

  // A long sudden death: the rows of kicks neither widen the page nor hide the latest kick (a scrolled
  // row may end a fraction of a pixel past its box).
  for (let round = 0; round < 20; ++round) {
    for (const team of [1, 2]) {
      if (await command(port, "shootout", { team, kick: round === 0 ? "missed" : "scored" }) !== 200) throw new Error("a kick was refused");
    }
  }
  const narrow = await openPhone(browser, port, { viewport: { width: 320, height: 568 } });
  await expectText(narrow, "#shootout-standing", "Pens 19-19");
  const hidden = await narrow.evaluate(() => ["kicks1", "kicks2"].filter((id) => {
    const row = document.getElementById(id);
    return row.lastElementChild.getBoundingClientRect().right > row.getBoundingClientRect().right + 1;
  }));
  if (hidden.length) throw new Error(`the latest kick is out of view in ${hidden}`);
  await narrow.context().close();
  await checkLayout(browser, port);
  await stopFixture(fixture);
}


// Under the format with the most periods every period has its button and the layout still holds.
async function checkCrowdedFormat(browser) {
  const { fixture, ports } = startFixture(fixturePath, [KEY, CROWDED_FORMAT]);
  const { first: port } = await ports;
  const page = await openPhone(browser, port);
  const periods = await textsOf(page, "#periods button");
  const expected = ["Time 1", "Time 2", "Time 3", "Time 4", "Extra 1", "Extra 2", "Penalties", "No time"];
  if (JSON.stringify(periods) !== JSON.stringify(expected)) throw new Error(`the period buttons are ${periods}`);
  await page.context().close();
  await checkLayout(browser, port);
  await stopFixture(fixture);
}

async function main() {
  const { fixture, ports } = startFixture(fixturePath, [KEY]);
  const { first: port, second: otherOrigin } = await ports;
  const browser = await launch(chromium, browserPath);
  try {
    const page = await openPhone(browser, port);
    page.on("dialog", (dialog) => dialog.accept());
    if (new URL(page.url()).hash !== "") throw new Error(`the key stayed in the address: ${page.url()}`);

    await page.tap("#score1-plus");
    await expectText(page, "#score1", "1");
    await page.tap("#score2-plus");
    await expectText(page, "#score2", "1");
    await page.tap("#score2-plus");
    await expectText(page, "#score2", "2");
    await page.tap("#score2-minus");
    await expectText(page, "#score2", "1");
    await checkStandardFormat(page);
    await page.tap("#period-2");
    await expectText(page, "#period-name", "Time 2");
    await page.fill("#additional", "4");
    await page.tap("#additional-publish");
    // The page shows the additional minutes only in its own field, so ask the server until it has them.
    const match = await matchOnceItHolds(port, (m) => m.additionalMinutes === 4, "the additional minutes");
    if (match.score1 !== 1 || match.score2 !== 1 || match.period !== 2) throw new Error(`the server holds ${JSON.stringify(match)}`);
    await checkRestart(page, port);

    // The key was kept: a reload without it in the address still drives the match.
    await page.goto(`http://127.0.0.1:${port}/control`);
    await expectText(page, "#status", "Live");
    await page.tap("#score1-plus");
    await expectText(page, "#score1", "2");

    await checkEventsAndTeams(browser, port);
    await checkWrongKey(browser, port);
    await checkLineupTicks(browser, port);
    await checkLayout(browser, port);
    await checkStaleReply(browser, port);
    await checkChangedView(browser, port);
    await checkSilentNetwork(browser, port);

    // Another origin's page: the browser refuses to send the key, and without it nothing changes.
    const score = (await matchOf(port)).score1;
    const other = await browser.newPage();
    await other.goto(`http://127.0.0.1:${otherOrigin}/overlay`);
    await expectText(other, "#with-key", "blocked");
    await expectText(other, "#without-key", "sent");
    if ((await matchOf(port)).score1 !== score) throw new Error("a cross-site request changed the score");

    await checkShootout(browser);
    await checkCrowdedFormat(browser);
  } finally {
    await browser.close();
  }
  expectNoViolations();
  await stopFixture(fixture);
  console.log("control page: key kept and checked, buttons, restart question, teams and events, layout, stale and refused " +
              "commands, line-ups ticked, silent network, other origins refused, the shoot-out of " + SHOOTOUT_FORMAT + ", the periods of " +
              CROWDED_FORMAT + ": passed");
}

run(main);
