// Loads /report in headless Chromium from a server with the real feeds and a match whose team and
// player names hold markup, quotes and UTF-8, and checks that the page shows each as typed, with
// its style applied under the page's content security policy. Exits 77 (skipped) only where
// Chromium or playwright-core is missing. VELMARCH_REPORT_SCREENSHOT names a PNG file to save the
// whole page to.
"use strict";
const { chromiumOrSkip, launch, startFixture, stopFixture, expectText, expectTable, run } = require("./browser_support.cjs");

const [fixturePath, browserPath = "/usr/bin/chromium"] = process.argv.slice(2);
const chromium = chromiumOrSkip(browserPath);

const HOME = '<b>&"';
const AWAY = 'Zoë "Rovers", FC';

async function main() {
  const { fixture, ports } = startFixture(fixturePath);
  const { first: port } = await ports;
  const browser = await launch(chromium, browserPath);
  const refused = [];
  try {
    const page = await browser.newPage({ viewport: { width: 900, height: 700 } });
    page.on("console", (message) => { if (message.type() === "error") refused.push(message.text()); });
    await page.goto(`http://127.0.0.1:${port}/report`);
    await expectText(page, "h1", `${HOME} 2 - 1 ${AWAY}`);
    if (await page.title() !== `Match report: ${HOME} 2 - 1 ${AWAY}`) throw new Error(`title "${await page.title()}"`);
    if (await page.locator("body b").count() !== 0) throw new Error("a team name was read as markup");
    await expectTable(page, "Goals", [["23'", HOME, `9 O'Neil, "Jr"`, ""], ["52'", AWAY, "Zoë", "penalty"],
                                      ["90+3'", HOME, "", "own goal"]]);
    await expectTable(page, "Cards", [["45'", HOME, "5 R. Ed", "red"], ["45+2'", AWAY, '=HYPERLINK("x")', "yellow"]]);
    await expectTable(page, "Substitutions", [["60'", HOME, "14 B. On", "7 A. Off"]]);
    await expectTable(page, "Periods", [["Time 1", "2026-05-16 15:00:00 +02:00"], ["Time 2", "2026-05-16 16:02:00 +02:00"]]);
    const font = await page.evaluate(() => getComputedStyle(document.body).fontFamily);
    if (!font.includes("sans-serif")) throw new Error(`the page's style did not apply (font ${font})`);
    if (refused.length !== 0) throw new Error(`the browser reported: ${refused.join("; ")}`);
    if (process.env.VELMARCH_REPORT_SCREENSHOT) {
      await page.screenshot({ path: process.env.VELMARCH_REPORT_SCREENSHOT, fullPage: true });
    }
  } finally {
    await browser.close();
  }
  await stopFixture(fixture);
  console.log("the report shows every name as typed");
}

run(main);
