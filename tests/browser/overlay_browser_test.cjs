// Loads the overlay in headless Chromium from a running server with the real feeds (format
// 2x40+2x10+pen) and checks what the page shows after a score publication, in extra time and in the
// shoot-out; then checks that a page of another origin can read /state. Exits 77 (skipped) only
// where Chromium is not installed or the npm registry could not be reached to install
// playwright-core; a playwright-core that cannot run on this Node.js fails.
// VELMARCH_OVERLAY_SCREENSHOT and VELMARCH_OVERLAY_SHOOTOUT_SCREENSHOT name PNG files to save the
// page to after the publication and in the shoot-out.
"use strict";
const { chromiumOrSkip, launch, startFixture, stopFixture, expectText, run } = require("./browser_support.cjs");

const [fixturePath, browserPath = "/usr/bin/chromium"] = process.argv.slice(2);
const chromium = chromiumOrSkip(browserPath);
const WAIT_MS = 20000;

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

// Saves the page over a transparent background when the variable names a file.
async function screenshot(page, variable) {
  if (process.env[variable]) await page.screenshot({ path: process.env[variable], omitBackground: true });
}

async function main() {
  const { fixture, ports } = startFixture(fixturePath);
  const { first: feed, second: probe } = await ports;
  const browser = await launch(chromium, browserPath);
  try {
    const page = await browser.newPage({ viewport: { width: 1920, height: 1080 } });
    await page.goto(`http://127.0.0.1:${feed}/overlay?home=ARS&away=%3Cb%3ECHE%3C/b%3E&homeColor=%23c00`);
    await expectText(page, "#home-name", "ARS");
    await expectText(page, "#away-name", "<b>CHE</b>");
    if (await page.locator("#away-name b").count() !== 0) throw new Error("a team name was read as markup");
    await expectText(page, "#home-score", "3");
    await expectText(page, "#away-score", "2");
    await expectText(page, "#clock", "---");
    if (await page.locator("#period").isVisible()) throw new Error("a period label shows with no period");
    await screenshot(page, "VELMARCH_OVERLAY_SCREENSHOT");

    fixture.stdin.write("extra\n");
    await expectText(page, "#period", "ET");
    await expectText(page, "#away-score", "3");
    // Five minutes into the first period of extra time, which begins at 80:00.
    await expectTextLike(page, "#clock", /^85:0\d\.\d$/);
    if (await page.locator("#home-kicks").isVisible()) throw new Error("kicks show before the shoot-out");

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
  } finally {
    await browser.close();
  }
  await stopFixture(fixture);
  console.log("overlay after a publication, team names as text, extra time, the shoot-out, cross-origin /state: passed");
}

run(main);
