// Drives the control page in headless Chromium at a phone's size against the real operator logic:
// the key from the address is kept and cleared from it, the buttons change the match, a wrong key
// is shown plainly and changes nothing, and a page of another origin can neither send the key nor
// change anything without it. Exits 77 (skipped) where Chromium or playwright-core is missing.
"use strict";
const { chromiumOrSkip, launch, startFixture, stopFixture, expectText, run } = require("./browser_support.cjs");

const [fixturePath, browserPath = "/usr/bin/chromium"] = process.argv.slice(2);
const chromium = chromiumOrSkip(browserPath);
const KEY = "browser-test-key-0123456789";
const PHONE = { viewport: { width: 360, height: 640 }, isMobile: true, hasTouch: true };

// The match as the server has it now.
async function matchOf(page, port) {
  return page.evaluate((p) => fetch(`http://127.0.0.1:${p}/match.json`).then((r) => r.json()), port);
}

// The match as the server has it once it satisfies holds, or as it has it after about ten seconds.
async function matchOnceItHolds(page, port, holds) {
  let match = await matchOf(page, port);
  for (let tries = 0; tries < 100 && !holds(match); ++tries) {
    await page.waitForTimeout(100);
    match = await matchOf(page, port);
  }
  return match;
}

async function main() {
  const { fixture, ports } = startFixture(fixturePath, [KEY]);
  const { first: port, second: otherOrigin } = await ports;
  const browser = await launch(chromium, browserPath);
  try {
    const phone = await browser.newContext(PHONE);
    const page = await phone.newPage();
    page.on("dialog", (dialog) => dialog.accept());
    await page.goto(`http://127.0.0.1:${port}/control#key=${KEY}`);
    await expectText(page, "#status", "Live");
    if (new URL(page.url()).hash !== "") throw new Error(`the key stayed in the address: ${page.url()}`);

    await page.tap("#score1-plus");
    await expectText(page, "#score1", "1");
    await page.tap("#score2-plus");
    await page.tap("#score2-plus");
    await page.tap("#score2-minus");
    await expectText(page, "#score2", "1");
    await page.tap("#time2");
    await expectText(page, "#period-name", "Time 2");
    await page.fill("#additional", "4");
    await page.tap("#additional-publish");
    // The page shows the additional minutes only in its own field, so ask the server until it has them.
    const match = await matchOnceItHolds(page, port, (m) => m.additionalMinutes === 4);
    if (match.score1 !== 1 || match.score2 !== 1 || match.period !== 2 || match.additionalMinutes !== 4) {
      throw new Error(`the server holds ${JSON.stringify(match)}`);
    }
    if (process.env.VELMARCH_CONTROL_SCREENSHOT) await page.screenshot({ path: process.env.VELMARCH_CONTROL_SCREENSHOT });

    // The key was kept: a reload without it in the address still drives the match.
    await page.goto(`http://127.0.0.1:${port}/control`);
    await page.tap("#score1-plus");
    await expectText(page, "#score1", "2");

    // A phone with a wrong key is told so and changes nothing.
    const wrong = await (await browser.newContext(PHONE)).newPage();
    await wrong.goto(`http://127.0.0.1:${port}/control#key=not-the-key`);
    await expectText(wrong, "#score1", "2");
    await wrong.tap("#score1-plus");
    await expectText(wrong, "#message", "Wrong key: nothing was changed.");
    if (await wrong.locator("#key-form").isHidden()) throw new Error("no way to enter the right key was shown");
    await wrong.fill("#key", KEY);
    await wrong.tap("#key-save");
    await wrong.tap("#score1-plus");
    await expectText(wrong, "#score1", "3");

    // Another origin's page: the browser refuses to send the key, and without it nothing changes.
    const other = await browser.newPage();
    await other.goto(`http://127.0.0.1:${otherOrigin}/overlay`);
    await expectText(other, "#with-key", "blocked");
    await expectText(other, "#without-key", "sent");
    if ((await matchOf(page, port)).score1 !== 3) throw new Error("a cross-site request changed the score");
  } finally {
    await browser.close();
  }
  await stopFixture(fixture);
  console.log("control page: key kept and cleared, buttons, wrong key, other origins refused: passed");
}

run(main);
