// Drives the control page in headless Chromium against the real operator logic, on what the page
// shows beside its commands: the page and its files are sent under a policy that runs nothing
// inline, and the page breaks it nowhere; the views (the desk's buttons, the events, the shoot-out)
// on an upright phone, the events with "Record" in sight and no period button, the choice kept
// over a reload; the event list follows the event stream and never a command's reply; the
// additional minutes shown are those on air; and the shoot-out's coin toss and the correction of
// a kick by a tap on its mark. Exits 77 (skipped) where Chromium or playwright-core is missing.
"use strict";
const { chromiumOrSkip, launch, startFixture, stopFixture, expectText, run } = require("./browser_support.cjs");
const {
  KEY, matchOf, command, until, matchOnceItHolds, openPhone, chooseView, expectEnabled, expectNoViolations,
} = require("./control_support.cjs");

const [fixturePath, browserPath = "/usr/bin/chromium"] = process.argv.slice(2);
const chromium = chromiumOrSkip(browserPath);
const UPRIGHT = { width: 390, height: 844 };
const SHOOTOUT_FORMAT = "2x45+2x15+pen";
// The page and the files it loads, with the type each is sent as.
const PAGE_FILES = [
  ["/control", "text/html; charset=utf-8"],
  ["/control/control.css", "text/css; charset=utf-8"],
  ...["connection", "match", "events", "event_editor", "shootout", "statistics", "lineup", "views", "start"]
    .map((name) => [`/control/control_${name}.js`, "text/javascript; charset=utf-8"]),
];

// Every file the page loads is one the server serves, typed as it is, stored by no cache, sniffed
// by no browser, under a policy that allows this server's script and style and nothing inline.
async function checkPageFiles(port) {
  const page = await (await fetch(`http://127.0.0.1:${port}/control`)).text();
  const loaded = [...page.matchAll(/(?:src|href)="([^"]+)"/g)].map((found) => found[1]).sort();
  const served = PAGE_FILES.slice(1).map(([path]) => path).sort();
  if (JSON.stringify(loaded) !== JSON.stringify(served)) throw new Error(`the page loads ${loaded}`);
  if (/<script>|<style>|\sstyle=|\son[a-z]+=/i.test(page)) throw new Error("the page holds inline script or style");
  for (const [path, type] of PAGE_FILES) {
    const reply = await fetch(`http://127.0.0.1:${port}${path}`);
    const headers = Object.fromEntries(reply.headers);
    const policy = headers["content-security-policy"] || "";
    if (reply.status !== 200 || headers["content-type"] !== type || headers["cache-control"] !== "no-store" ||
        headers["x-content-type-options"] !== "nosniff" || !/script-src 'self';/.test(policy) ||
        !/style-src 'self';/.test(policy) || /unsafe/.test(policy)) {
      throw new Error(`${path} was sent with ${reply.status} ${JSON.stringify(headers)}`);
    }
  }
}

// The policy is enforced: a script or a style attribute put into the page is refused, and the
// browser says so, as the watch on every phone hears it.
async function checkPolicyEnforced(browser, port) {
  const page = await browser.newPage();
  await page.goto(`http://127.0.0.1:${port}/control`);
  const refused = await page.evaluate(() => {
    const directives = [];
    document.addEventListener("securitypolicyviolation", (event) => directives.push(event.violatedDirective));
    const script = document.createElement("script");
    script.textContent = "window.inlineRan = true;";
    document.body.append(script);
    document.body.setAttribute("style", "outline: 3px solid red");
    return new Promise((resolve) => setTimeout(() => resolve({ directives, ran: window.inlineRan === true }), 200));
  });
  if (refused.ran || !refused.directives.some((name) => name.startsWith("script-src")) ||
      !refused.directives.some((name) => name.startsWith("style-src"))) {
    throw new Error(`inline script and style were not refused: ${JSON.stringify(refused)}`);
  }
  await page.close();
}

// The parts of the page a person sees now (in the viewport, without scrolling) among selector's.
async function inSight(page, selector) {
  return page.locator(selector).evaluateAll((found) => found.filter((element) => {
    const box = element.getBoundingClientRect();
    return box.width > 0 && box.height > 0 && box.top >= 0 && box.bottom <= innerHeight && scrollY === 0;
  }).map((element) => element.id));
}

// Fails unless the page shows the view asked for: its button pressed, the events with "Record" in
// sight and not one period button for the events view, the period buttons for the desk's.
async function expectView(page, view) {
  await page.locator(`#view-${view}[aria-pressed="true"]`).waitFor();
  const periods = await page.locator("[data-period]").evaluateAll((buttons) => buttons.filter((b) => b.offsetParent).length);
  const record = await inSight(page, "#event-record");
  if (view === "events" && (periods !== 0 || record.length !== 1)) {
    throw new Error(`the events view shows ${periods} period buttons, "Record" ${record.length ? "in" : "out of"} sight`);
  }
  if (view === "desk" && (periods === 0 || await page.locator("#events").isVisible())) {
    throw new Error("the desk view lacks its period buttons or shows the events");
  }
}

// On an upright phone the page opens on the desk; the events view shows "Record" without scrolling,
// even with both players' squad lists open, and no period button; the choice outlasts a reload,
// and another phone keeps its own. A format without a shoot-out offers no view of it.
async function checkViews(browser, port) {
  const page = await openPhone(browser, port, { viewport: UPRIGHT });
  await expectView(page, "desk");
  if (await page.locator("#view-shootout").isVisible()) throw new Error("a shoot-out view without a shoot-out in the format");
  await chooseView(page, "events");
  await expectView(page, "events");
  await page.tap("#event-team-1");
  await page.tap("#event-kind-substitution");
  await page.locator("#event-player-on-squad").waitFor();
  await expectView(page, "events");
  await page.reload();
  await expectText(page, "#status", "Live");
  await expectView(page, "events");
  const other = await openPhone(browser, port, { viewport: UPRIGHT });
  await expectView(other, "desk");
  await other.context().close();
  await page.context().close();
}

// The ids of the events the page lists, oldest first.
async function listedIds(page) {
  return (await page.locator("#event-list li").evaluateAll((rows) => rows.map((row) => Number(row.id.slice(6))))).reverse();
}

// Waits until the page lists exactly the server's events.
async function expectListedAsServer(page, port, what) {
  let listed = [];
  let held = [];
  await until(async () => {
    listed = await listedIds(page);
    held = (await matchOf(port)).events.map((event) => event.id);
    return JSON.stringify(listed) === JSON.stringify(held);
  }, what).catch((error) => { throw new Error(`${error.message}: the page lists ${listed}, the server holds ${held}`); });
}

// With no period running (so the page reads no /match.json of its own), the list follows the event
// stream alone: what this phone records, whatever its reply says of the events, and what Companion
// records, edits and deletes. A phone opened later gets the whole list.
async function checkEventsFromStream(browser, port) {
  const page = await openPhone(browser, port, { view: "events" });
  const stray = { id: 999, type: "goal", team: 2, minute: "1'", player: null, ownGoal: false, penalty: false };
  // Notes the stray event should the page ever draw it, however briefly.
  await page.evaluate(() => new MutationObserver(() => {
    if (document.getElementById("event-999")) window.strayShown = true;
  }).observe(document.body, { subtree: true, childList: true }));
  // One reply claims an event that does not exist, the next carries no list at all.
  for (const doctor of [(body) => ({ ...body, events: [stray] }), ({ events, ...body }) => body]) {
    await page.route("**/control/event", async (route) => {
      const reply = await route.fetch();
      await route.fulfill({ response: reply, json: doctor(await reply.json()) });
    });
    await page.tap("#event-team-1");
    await page.tap("#event-kind-yellow");
    await Promise.all([page.waitForResponse("**/control/event"), page.tap("#event-record")]);
    await page.unroute("**/control/event");
    await expectListedAsServer(page, port, "the recorded card to be listed");
  }
  if (await page.evaluate(() => window.strayShown === true)) throw new Error("the page took the event list of a reply");

  if (await command(port, "event", { type: "goal", team: 2, player: 4 }) !== 200) throw new Error("a goal was refused");
  await expectListedAsServer(page, port, "Companion's goal to be listed");
  const [first] = (await matchOf(port)).events;
  if (await command(port, "event", { id: first.id, player: 14 }) !== 200) throw new Error("an edit was refused");
  await expectText(page, `#event-${first.id} .event-text`, `${first.minute} Yellow card · Home · 14 D. Bench`);
  if (await command(port, "event", { id: first.id, delete: true }) !== 200) throw new Error("a delete was refused");
  await expectListedAsServer(page, port, "the deleted card to go");
  const later = await openPhone(browser, port, { view: "events" });
  await expectListedAsServer(later, port, "a new phone to list the events");
  await later.context().close();
  await page.context().close();
}

// The additional-minutes field and the events view's line show the minutes on air: those announced
// while their period runs, none once the next period has begun, though the match keeps them.
async function checkAdditionalOnAir(browser, port) {
  const page = await openPhone(browser, port);
  await command(port, "period", { set: 1 });
  await command(port, "additional", { set: 3 });
  await until(async () => (await page.inputValue("#additional")) === "3", "the field to show +3");
  await chooseView(page, "events");
  await until(async () => (await page.locator("#match-line-clock").textContent()).endsWith(" +3"), "the line to show +3");
  await command(port, "period", { set: 2 });
  await matchOnceItHolds(port, (m) => m.period === 2 && m.additionalMinutes === 3 && m.additionalShown === 0,
                         "Time 2 with +3 announced and none shown");
  await until(async () => !(await page.locator("#match-line-clock").textContent()).includes("+"), "the line to drop +3");
  await chooseView(page, "desk");
  await until(async () => (await page.inputValue("#additional")) === "0", "the field to show 0");
  await command(port, "period", { set: 0 });
  await page.context().close();
}

// The shoot-out's view: the coin toss before the first kick sets who kicks first and goes with it;
// a tap on a kick's mark asks, then turns it into the other outcome, and a refusal leaves it.
async function checkShootoutPanel(browser) {
  const { fixture, ports } = startFixture(fixturePath, [KEY, SHOOTOUT_FORMAT]);
  const { first: port } = await ports;
  const page = await openPhone(browser, port, { viewport: UPRIGHT, view: "shootout" });
  const questions = [];
  let answer = true;
  page.on("dialog", (dialog) => {
    questions.push(dialog.message());
    return answer ? dialog.accept() : dialog.dismiss();
  });
  await command(port, "teams", { home: { name: "Northfield Rovers" }, away: { name: "Southbank United" } });
  await expectText(page, "#first-2", "Southbank United");
  await expectEnabled(page, ["#first-1", "#first-2"], false);
  await command(port, "period", { set: 5 });
  await expectText(page, "#shootout-next", "First kick: either team");
  await expectEnabled(page, ["#first-1", "#first-2"], true);
  await page.tap("#first-2");
  await matchOnceItHolds(port, (m) => m.shootout?.first === 2, "the away team to kick first");
  await expectText(page, "#shootout-next", "Next kick: Southbank United");
  await page.locator('#first-2[aria-pressed="true"]').waitFor();

  await page.tap("#kick2-scored");
  await page.locator("#shootout-toss").waitFor({ state: "hidden" });
  await page.tap("#kick1-missed");
  await expectText(page, "#kicks1", "✕");
  answer = false;
  await page.tap("#kick1-1");
  await until(() => questions.length === 1, "the correction's question");
  if ((await matchOf(port)).shootout.kicks1[0] !== "missed") throw new Error("a dismissed correction changed the kick");
  answer = true;
  await page.tap("#kick1-1");
  await matchOnceItHolds(port, (m) => m.shootout.kicks1[0] === "scored" && m.shootout.goals1 === 1, "the kick corrected");
  await expectText(page, "#kicks1", "●");
  await expectText(page, "#shootout-standing", "Pens 1-1");
  const asked = ["Change kick 1 of Northfield Rovers to scored ?", "Change kick 1 of Northfield Rovers to scored ?"];
  if (JSON.stringify(questions) !== JSON.stringify(asked)) throw new Error(`asked ${JSON.stringify(questions)}`);
  await page.context().close();
  await stopFixture(fixture);
}

// The remote-control guide's picture, where VELMARCH_CONTROL_SCREENSHOT names its file: the events
// view of an upright phone during a cup match with named teams.
async function takeScreenshot(browser, file) {
  const { fixture, ports } = startFixture(fixturePath, [KEY, SHOOTOUT_FORMAT]);
  const { first: port } = await ports;
  await command(port, "teams", { home: { name: "Northfield Rovers", short: "NFR" }, away: { name: "Southbank United", short: "SBU" } });
  await command(port, "period", { set: 2 });
  await command(port, "additional", { set: 3 });
  await command(port, "event", { type: "goal", team: 1, player: 9 });
  await command(port, "event", { type: "yellow", team: 2, player: 4 });
  const page = await openPhone(browser, port, { viewport: UPRIGHT, view: "events" });
  await page.tap("#event-team-1");
  await page.tap("#event-kind-goal");
  await page.locator("#event-player-squad").waitFor();
  await expectListedAsServer(page, port, "the events to be listed");
  await page.screenshot({ path: file });
  await page.context().close();
  await stopFixture(fixture);
}

async function main() {
  const { fixture, ports } = startFixture(fixturePath, [KEY]);
  const { first: port } = await ports;
  const browser = await launch(chromium, browserPath);
  try {
    await checkPageFiles(port);
    await checkPolicyEnforced(browser, port);
    await checkViews(browser, port);
    await checkEventsFromStream(browser, port);
    await checkAdditionalOnAir(browser, port);
    await checkShootoutPanel(browser);
    if (process.env.VELMARCH_CONTROL_SCREENSHOT) await takeScreenshot(browser, process.env.VELMARCH_CONTROL_SCREENSHOT);
    expectNoViolations();
  } finally {
    await browser.close();
  }
  await stopFixture(fixture);
  console.log("control page views: its files under a strict policy, the views on an upright phone, the event list " +
              "from the stream, the minutes on air, the coin toss and corrected kicks: passed");
}

run(main);
