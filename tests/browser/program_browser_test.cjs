// Drives the built velmarch program itself, not a fixture: started with --teams (a home team whose
// name holds markup, both teams' colours, squads) and --control on a free port, its /overlay in
// headless Chromium shows the match's names as typed in their colours; a goal and a yellow card
// recorded over the control API show their lower thirds with the program's captions and the goal
// changes the score; /report shows the teams, the goal and the card as typed; then SIGTERM ends the
// program with status 0. Exits 77 (skipped) where Chromium or playwright-core is missing.
// VELMARCH_PROGRAM_GOAL_SCREENSHOT names a PNG file to save the overlay to with the goal's lower third.
"use strict";
const { spawn } = require("node:child_process");
const fs = require("node:fs");
const net = require("node:net");
const os = require("node:os");
const path = require("node:path");
const { chromiumOrSkip, launch, expectText, expectColours, expectTable, run } = require("./browser_support.cjs");

const [programPath, browserPath = "/usr/bin/chromium"] = process.argv.slice(2);
const chromium = chromiumOrSkip(browserPath);
const WAIT_MS = 20000;
const WAIT_TRIES = 200;
const HOME = '<b>&"';
const AWAY = "Southgate Athletic";
// The scorebug shows a short name where there is one: the home team has none, so it shows HOME.
const TEAMS_FILE = {
  home: { name: HOME, colour: "#1f4ea8", textColour: "#ffffff",
          squad: [{ number: 9, name: "A. Striker" }] },
  away: { name: AWAY, short: "SGA", colour: "#ffd21f", textColour: "#111111",
          squad: [{ number: 4, name: "D. Defender" }] },
};

// Whether the port can be listened on at loopback now.
function portIsFree(port) {
  return new Promise((resolve) => {
    const server = net.createServer();
    server.once("error", () => resolve(false));
    server.listen(port, "127.0.0.1", () => server.close(() => resolve(true)));
  });
}

// A port that is free now, below Linux's range for outgoing connections so that no client of a
// parallel test takes it before the program binds it.
async function freePort() {
  for (let tries = 0; tries < WAIT_TRIES; ++tries) {
    const port = 20000 + Math.floor(Math.random() * 12768);
    if (await portIsFree(port)) return port;
  }
  throw new Error("no free port found");
}

// Resolves with the program's exit code once it ends, or with null when it is still running after
// the wait.
function exitWithin(program, ms) {
  if (program.exitCode !== null || program.signalCode !== null) return Promise.resolve(program.exitCode);
  return new Promise((resolve) => {
    const timer = setTimeout(() => resolve(null), ms);
    program.once("exit", (code) => { clearTimeout(timer); resolve(code); });
  });
}

// GET path from the program; the reply, or null while it does not answer.
async function get(port, where) {
  try {
    return await fetch(`http://127.0.0.1:${port}${where}`);
  } catch {
    return null;
  }
}

// Waits, in a bounded loop, until the program answers /state; fails when it ends first or never does.
async function untilServing(program, port) {
  for (let tries = 0; tries < WAIT_TRIES; ++tries) {
    if (program.exitCode !== null) throw new Error(`the program ended at start with ${program.exitCode}`);
    if ((await get(port, "/state"))?.ok) return;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error("the program did not serve /state");
}

// POST /control/TARGET with the key; the reply's JSON, or a failure naming its status.
async function command(port, key, target, body) {
  const reply = await fetch(`http://127.0.0.1:${port}/control/${target}`, {
    method: "POST", headers: { "Authorization": `Bearer ${key}`, "Content-Type": "application/json" },
    body: JSON.stringify(body),
  });
  const answer = await reply.text();
  if (reply.status !== 200) throw new Error(`${target} ${JSON.stringify(body)} was answered ${reply.status}: ${answer}`);
  return JSON.parse(answer);
}

// Records an event over the control API; the event as /match.json then holds it, with its minute.
async function recordEvent(port, key, body) {
  const { id } = await command(port, key, "event", body);
  const match = await (await get(port, "/match.json")).json();
  const event = match.events.find((e) => e.id === id);
  if (!/^\d+(\+\d+)?'$/.test(event?.minute ?? "")) {
    throw new Error(`event ${id} is not in /match.json with a minute: ${JSON.stringify(match.events)}`);
  }
  return event;
}

// The caption the program gives a card or a goal with a player: its word, minute and player.
function caption(word, event) {
  return `${word} ${event.minute} ${event.player.number} ${event.player.name}`;
}

// Fails when the page made an element of a name's markup.
async function expectNoMarkup(page, selector) {
  if (await page.locator(`${selector} b`).count() !== 0) throw new Error(`${selector}: a team name was read as markup`);
}

// Waits until the lower third shows this kind, team and text.
async function expectLowerThird(page, kind, team, text) {
  await expectText(page, "#lower-third-text", text);
  await expectText(page, "#lower-third-team", team);
  const shown = await page.locator("#lower-third").getAttribute("data-kind");
  if (shown !== kind) throw new Error(`the lower third is of kind ${shown}, expected ${kind}`);
}

// The overlay from the first publication to the yellow card's lower third; the goal and the card.
async function checkOverlay(browser, port, key) {
  const page = await browser.newPage({ viewport: { width: 1920, height: 1080 } });
  await page.goto(`http://127.0.0.1:${port}/overlay`);
  await expectText(page, "#home-name", HOME);
  await expectText(page, "#away-name", "SGA");
  await expectNoMarkup(page, "#home-name");
  await expectColours(page, "#home-name", "rgb(31, 78, 168)", "rgb(255, 255, 255)");
  await expectColours(page, "#away-name", "rgb(255, 210, 31)", "rgb(17, 17, 17)");
  await expectText(page, "#home-score", "0");

  // An event has its minute, and so its lower third, only once a period runs.
  await command(port, key, "period", { set: 1 });
  try {
    await page.waitForFunction(() => /^\d+:\d\d\.\d$/.test(document.querySelector("#clock").textContent), null,
                               { timeout: WAIT_MS });
  } catch {
    throw new Error(`the clock shows "${await page.locator("#clock").textContent()}" once Time 1 started`);
  }
  const goal = await recordEvent(port, key, { type: "goal", team: 1, player: 9 });
  await expectLowerThird(page, "goal", HOME, caption("GOAL", goal));
  await expectNoMarkup(page, "#lower-third-team");
  await expectColours(page, "#lower-third-team", "rgb(31, 78, 168)", "rgb(255, 255, 255)");
  await expectText(page, "#home-score", "1");
  await expectText(page, "#away-score", "0");
  const screenshot = process.env.VELMARCH_PROGRAM_GOAL_SCREENSHOT;
  if (screenshot) {
    await page.waitForFunction(() => document.getAnimations().length === 0, null, { timeout: WAIT_MS });
    await page.screenshot({ path: screenshot, omitBackground: true });
  }

  // Waits its turn behind the goal's lower third.
  const card = await recordEvent(port, key, { type: "yellow", team: 2, player: 4 });
  await expectLowerThird(page, "yellow", AWAY, caption("YELLOW CARD", card));
  await expectText(page, "#home-score", "1");
  await page.close();
  return { goal, card };
}

// The report after the goal and the card: each name shown as typed, never as markup.
async function checkReport(browser, port, { goal, card }) {
  const page = await browser.newPage({ viewport: { width: 900, height: 700 } });
  await page.goto(`http://127.0.0.1:${port}/report`);
  await expectText(page, "h1", `${HOME} 1 - 0 ${AWAY}`);
  if (await page.title() !== `Match report: ${HOME} 1 - 0 ${AWAY}`) throw new Error(`title "${await page.title()}"`);
  await expectNoMarkup(page, "body");
  await expectTable(page, "Goals", [[goal.minute, HOME, "9 A. Striker", ""]]);
  await expectTable(page, "Yellow cards", [[card.minute, AWAY, "4 D. Defender"]]);
  await page.close();
}

async function main() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "velmarch-program-browser-"));
  const teamsFile = path.join(folder, "teams.json");
  const keyFile = path.join(folder, "control.key");
  fs.writeFileSync(teamsFile, JSON.stringify(TEAMS_FILE, null, 2));
  const port = await freePort();
  const program = spawn(programPath, ["--port", String(port), "--teams", teamsFile, "--control", keyFile],
                        { stdio: ["ignore", "inherit", "inherit"], env: { ...process.env, QT_QPA_PLATFORM: "offscreen" } });
  let browser = null;
  try {
    await untilServing(program, port);
    const key = fs.readFileSync(keyFile, "utf8").trim();
    browser = await launch(chromium, browserPath);
    const events = await checkOverlay(browser, port, key);
    await checkReport(browser, port, events);
    await browser.close();
    browser = null;

    program.kill("SIGTERM");
    const code = await exitWithin(program, WAIT_MS);
    if (code !== 0) throw new Error(`after SIGTERM the program ${code === null ? "still runs" : `exited with ${code}`}`);
  } finally {
    if (browser !== null) await browser.close();
    if (program.exitCode === null && program.signalCode === null) {
      program.kill("SIGKILL");
      await exitWithin(program, WAIT_MS);
    }
    fs.rmSync(folder, { recursive: true, force: true });
  }
  console.log("the program's overlay: team names as typed in the file's colours, a goal's and a card's lower thirds " +
              "with the program's captions, the score; its report as typed; a clean end on SIGTERM: passed");
}

run(main);
