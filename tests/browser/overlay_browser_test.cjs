// Loads the overlay in headless Chromium from a running server with the real feeds (format
// 2x40+2x10+pen) and checks what the page shows after a score publication, with the match's team
// names and colours or the URL's, a goal's lower third as it is recorded and completed, over the
// event stream and by polling, the page shown two seconds late, half-time's countdown, extra time,
// the shoot-out and full time after it; then
// checks that a page of another origin can read /state. Exits 77 (skipped) only where Chromium is
// not installed or the npm registry could not be reached to install playwright-core; a
// playwright-core that cannot run on this Node.js fails.
// VELMARCH_OVERLAY_SCREENSHOT, VELMARCH_OVERLAY_GOAL_SCREENSHOT and
// VELMARCH_OVERLAY_SHOOTOUT_SCREENSHOT name PNG files to save the page to after the publication,
// with the goal's lower third and in the shoot-out.
"use strict";
const { chromiumOrSkip, launch, startFixture, stopFixture, expectText, expectColours, run } =
  require("./browser_support.cjs");

const [fixturePath, browserPath = "/usr/bin/chromium"] = process.argv.slice(2);
const chromium = chromiumOrSkip(browserPath);
const WAIT_MS = 20000;
const DELAY_S = 2;

// Waits until the element's text matches the pattern, and fails with what it showed instead.
async function expectTextLike(page, selector, pattern) {
  try {
    await page.waitForFunction(([s, p]) => new RegExp(p).test(document.querySelector(s)?.textContent ?? ""),
                               [selector, pattern.source], { timeout: WAIT_MS });
  } catch {
    const shown = await page.locator(selector).textContent().catch(() => "(missing)");
    throw new Error(`${selector}: expected text like ${pattern}, the page showed "${shown}"`);
  }
}

// Waits until a team's row shows exactly these dots ("scored", "missed", "pending"), and fails
// with the ones it showed instead.
async function expectKicks(page, side, expected) {
  const wanted = expected.join(" ");
  const selector = `#${side}-kicks:not([hidden]) .kick`;
  try {
    await page.waitForFunction(
      ([s, w]) => [...document.querySelectorAll(s)].map((dot) => dot.className).join(" ") === w,
      [selector, expected.map((mark) => "kick " + mark).join(" ")], { timeout: WAIT_MS });
  } catch {
    const shown = await page.locator(selector).evaluateAll((dots) => dots.map((dot) => dot.className).join(", "));
    throw new Error(`${side} kicks: expected "${wanted}", the page showed "${shown}"`);
  }
}

// Saves the page over a transparent background when the variable names a file, once its
// animations have ended.
async function screenshot(page, variable) {
  if (!process.env[variable]) return;
  await page.waitForFunction(() => document.getAnimations().length === 0, null, { timeout: WAIT_MS });
  await page.screenshot({ path: process.env[variable], omitBackground: true });
}

// Waits until the element is hidden, and fails when it stays.
async function expectHidden(page, selector) {
  try {
    await page.locator(selector).waitFor({ state: "hidden", timeout: WAIT_MS });
  } catch {
    throw new Error(`${selector} is still showing "${await page.locator(selector).textContent()}"`);
  }
}

// Fails when the element shows now.
async function expectNotShowing(page, selector, why) {
  if (await page.locator(selector).isVisible()) throw new Error(`${selector} shows ${why}`);
}

// The running clock's face "mm:ss.t" as milliseconds.
async function clockMs(page) {
  const face = await page.locator("#clock").textContent();
  const [, minutes, seconds, tenth] = /^(\d+):(\d\d)\.(\d)$/.exec(face) ?? [];
  if (minutes === undefined) throw new Error(`the clock shows "${face}", not a running clock`);
  return (Number(minutes) * 60 + Number(seconds)) * 1000 + Number(tenth) * 100;
}

async function main() {
  const { fixture, ports } = startFixture(fixturePath);
  const { first: feed, second: probe } = await ports;
  const browser = await launch(chromium, browserPath);
  try {
    // The URL names both teams and colours the home team; the away team keeps the match's colour.
    const page = await browser.newPage({ viewport: { width: 1920, height: 1080 } });
    await page.goto(`http://127.0.0.1:${feed}/overlay?home=ARS&away=%3Cb%3ECHE%3C/b%3E&homeColor=%23c00`);
    await expectText(page, "#home-name", "ARS");
    await expectText(page, "#away-name", "<b>CHE</b>");
    if (await page.locator("#away-name b").count() !== 0) throw new Error("a team name was read as markup");
    await expectText(page, "#home-score", "3");
    await expectText(page, "#away-score", "2");
    await expectText(page, "#clock", "---");
    await expectColours(page, "#home-name", "rgb(204, 0, 0)", "rgb(255, 255, 255)");
    await expectColours(page, "#away-name", "rgb(255, 210, 31)", "rgb(17, 17, 17)");
    await expectNotShowing(page, "#period", "with no period");
    await expectNotShowing(page, "#lower-third", "for an event recorded before the page loaded");
    await screenshot(page, "VELMARCH_OVERLAY_SCREENSHOT");

    // The match's names and colours, with the stream refused so that the page polls.
    const polling = await browser.newPage({ viewport: { width: 1920, height: 1080 } });
    await polling.route("**/events", (route) => route.abort());
    await polling.goto(`http://127.0.0.1:${feed}/overlay`);
    await expectText(polling, "#away-score", "2");
    await expectText(polling, "#home-name", "<b>&\"");
    await expectText(polling, "#away-name", "SGA");
    if (await polling.locator("#home-name b").count() !== 0) throw new Error("a team name was read as markup");
    await expectColours(polling, "#home-name", "rgb(31, 78, 168)", "rgb(255, 255, 255)");
    await expectNotShowing(polling, "#lower-third", "for an event recorded before the page loaded");

    const late = await browser.newPage();
    await late.goto(`http://127.0.0.1:${feed}/overlay?delay=${DELAY_S}`);
    await expectText(late, "#away-score", "2");

    // A goal without a scorer, then its scorer: over the stream and by polling, shown until its time is up.
    const goalAt = Date.now();
    fixture.stdin.write("goal\n");
    await expectText(page, "#lower-third-text", "GOAL 46'");
    fixture.stdin.write("scorer\n");
    await expectText(page, "#lower-third-text", "GOAL 46' 9 A. Striker");
    await expectText(page, "#lower-third-team", "<b>CHE</b>");
    await expectText(polling, "#lower-third-text", "GOAL 46' 9 A. Striker");
    await expectText(polling, "#lower-third-team", "Southgate Athletic");
    await expectColours(polling, "#lower-third-team", "rgb(255, 210, 31)", "rgb(17, 17, 17)");
    await expectText(polling, "#away-score", "3");
    await screenshot(polling, "VELMARCH_OVERLAY_GOAL_SCREENSHOT");

    // Not before the delay, and by the delay and a margin.
    try {
      await late.waitForFunction(() => document.querySelector("#away-score").textContent === "3", null,
                                 { timeout: DELAY_S * 1000 + WAIT_MS });
    } catch {
      throw new Error(`delay=${DELAY_S}: the goal did not show in time`);
    }
    const shownAfter = Date.now() - goalAt;
    if (shownAfter < DELAY_S * 1000 - 100) throw new Error(`delay=${DELAY_S}: the goal showed after ${shownAfter} ms`);
    await expectText(late, "#lower-third-text", "GOAL 46' 9 A. Striker");

    await expectHidden(page, "#lower-third");
    await expectHidden(polling, "#lower-third");
    await polling.close();

    // Half-time: "HT" beside the countdown, which runs down on the page between snapshots.
    fixture.stdin.write("halftime\n");
    await expectText(page, "#period", "HT");
    await expectTextLike(page, "#clock", /^14:(3[0-2]|2\d)$/);
    const firstCount = await page.locator("#clock").textContent();
    await page.waitForFunction((shown) => document.querySelector("#clock").textContent !== shown, firstCount,
                               { timeout: WAIT_MS });
    await expectTextLike(page, "#clock", /^14:[0-3]\d$/);
    await screenshot(page, "VELMARCH_OVERLAY_HALFTIME_SCREENSHOT");

    fixture.stdin.write("extra\n");
    await expectText(page, "#period", "ET");
    await expectText(page, "#away-score", "3");
    // Five minutes into the first period of extra time, which begins at 80:00.
    await expectTextLike(page, "#clock", /^85:0\d\.\d$/);
    await expectNotShowing(page, "#home-kicks", "before the shoot-out");
    // The late page's clock runs as late as the rest: read first, it still shows an earlier time.
    await expectText(late, "#period", "ET");
    const lateClock = await clockMs(late);
    const liveClock = await clockMs(page);
    if (liveClock - lateClock < (DELAY_S - 1) * 1000) {
      throw new Error(`delay=${DELAY_S}: the late clock shows ${lateClock} ms, the live one ${liveClock} ms`);
    }
    await late.close();

    fixture.stdin.write("shootout\n");
    await expectText(page, "#period", "Pens");
    await expectText(page, "#clock", "2-1");
    await expectKicks(page, "home", ["scored", "missed", "scored", "pending", "pending"]);
    await expectKicks(page, "away", ["missed", "scored", "pending", "pending", "pending"]);
    await expectText(page, "#home-score", "3");
    if (await page.evaluate(() => clockTimer) !== null) throw new Error("the clock runs in the shoot-out");
    // Each row under its team's score, meeting at the line between the two scores.
    const box = async (selector) => page.locator(selector).boundingBox();
    const [homeScore, awayScore, homeKicks, awayKicks] =
      await Promise.all(["#home-score", "#away-score", "#home-kicks", "#away-kicks"].map(box));
    const line = homeScore.x + homeScore.width;
    if (homeKicks.y < homeScore.y + homeScore.height || awayKicks.y < awayScore.y + awayScore.height ||
        Math.abs(homeKicks.x + homeKicks.width - line) > 4 || Math.abs(awayKicks.x - line) > 4) {
      throw new Error(`the kick rows are not under the scores: ${JSON.stringify({ line, homeKicks, awayKicks })}`);
    }
    await screenshot(page, "VELMARCH_OVERLAY_SHOOTOUT_SCREENSHOT");

    fixture.stdin.write("sudden\n");
    await expectText(page, "#clock", "5-4");
    await expectKicks(page, "home", ["scored", "scored", "scored", "missed", "scored", "scored"]);
    await expectKicks(page, "away", ["scored", "scored", "scored", "missed", "scored", "pending"]);

    const other = await browser.newPage();
    await other.goto(`http://127.0.0.1:${probe}/overlay`);
    await expectText(other, "#result", "state:3 3 6000 0 0");

    // Full time after the shoot-out: "PENS" with its result, and no clock runs.
    fixture.stdin.write("decided\n");
    await expectText(page, "#clock", "PENS 5-4");
    await expectNotShowing(page, "#period", "at full time");
    if (await page.evaluate(() => clockTimer) !== null) throw new Error("a clock runs at full time");
  } finally {
    await browser.close();
  }
  await stopFixture(fixture);
  console.log("overlay after a publication, team names and colours, a goal's lower third streamed and polled, " +
              "delay, half-time's countdown, extra time, the shoot-out, full time after penalties, cross-origin /state: passed");
}

run(main);
