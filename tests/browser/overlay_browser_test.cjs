// Loads the overlay in headless Chromium from a running server with the real feeds and checks what
// the page shows after a score publication; then checks that a page of another origin can read
// /state. Exits 77 (skipped) only where Chromium is not installed or the npm registry could not be
// reached to install playwright-core; a playwright-core that cannot run on this Node.js fails.
"use strict";
const { chromiumOrSkip, launch, startFixture, stopFixture, expectText, run } = require("./browser_support.cjs");

const [fixturePath, browserPath = "/usr/bin/chromium"] = process.argv.slice(2);
const chromium = chromiumOrSkip(browserPath);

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
    if (process.env.VELMARCH_OVERLAY_SCREENSHOT) {
      await page.screenshot({ path: process.env.VELMARCH_OVERLAY_SCREENSHOT, omitBackground: true });
    }

    const other = await browser.newPage();
    await other.goto(`http://127.0.0.1:${probe}/overlay`);
    await expectText(other, "#result", "state:3 2 0 0 0");
  } finally {
    await browser.close();
  }
  await stopFixture(fixture);
  console.log("overlay after a publication, team names as text, cross-origin /state: passed");
}

run(main);
