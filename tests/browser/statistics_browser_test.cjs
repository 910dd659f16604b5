// Loads the statistics graphic, /overlay/statistics, in headless Chromium from a server with the real
// feeds and a cup final between teams with hostile names: checks every counter of both teams, the
// names as typed in the match's colours; then counts a corner and checks that the page follows, and
// that a page with delay=2 follows only later. Exits 77 (skipped) only where Chromium or
// playwright-core is missing. VELMARCH_STATISTICS_SCREENSHOT names a PNG file to save the graphic to.
"use strict";
const { chromiumOrSkip, launch, startFixture, stopFixture, expectText, expectColours, run, picture } =
  require("./browser_support.cjs");

const [fixturePath, browserPath = "/usr/bin/chromium"] = process.argv.slice(2);
const chromium = chromiumOrSkip(browserPath);
const DELAY_S = 2;
const VIEWPORT = { width: 1920, height: 1080 };
// The report match's counters, home then away.
const EXPECTED = { shots: ["14", "9"], shotsOnTarget: ["6", "7"], corners: ["7", "3"], fouls: ["11", "16"],
                   offsides: ["2", "4"], saves: ["5", "4"] };

// The home and away values of a counter's row.
function values(page, counter) {
  return Promise.all([page.locator(`[data-counter="${counter}"] .home`).textContent(),
                      page.locator(`[data-counter="${counter}"] .away`).textContent()]);
}

async function main() {
  const { fixture, ports } = startFixture(fixturePath);
  const { first: port } = await ports;
  const browser = await launch(chromium, browserPath);
  const refused = [];
  try {
    const page = await browser.newPage({ viewport: VIEWPORT });
    page.on("console", (message) => { if (message.type() === "error") refused.push(message.text()); });
    await page.goto(`http://127.0.0.1:${port}/overlay/statistics`);
    await expectText(page, "#home-name", '<b>&"');
    await expectText(page, "#away-name", 'Zoë "Rovers", FC');
    if (await page.locator("#home-name b").count() !== 0) throw new Error("a team name was read as markup");
    await expectColours(page, "#home-name", "rgb(31, 78, 168)", "rgb(255, 255, 255)");
    await expectColours(page, "#away-name", "rgb(255, 210, 31)", "rgb(17, 17, 17)");
    await expectText(page, '[data-counter="saves"] .away', "4");
    for (const [counter, expected] of Object.entries(EXPECTED)) {
      const shown = await values(page, counter);
      if (JSON.stringify(shown) !== JSON.stringify(expected)) {
        throw new Error(`${counter}: ${JSON.stringify(shown)}, not ${JSON.stringify(expected)}`);
      }
    }
    await expectText(page, '[data-counter="shotsOnTarget"] .label', "Shots on target");
    await picture(page, "#statistics", process.env.VELMARCH_STATISTICS_SCREENSHOT);

    // A corner counted: live at once, on the late page only later.
    const late = await browser.newPage({ viewport: VIEWPORT });
    await late.goto(`http://127.0.0.1:${port}/overlay/statistics?delay=${DELAY_S}`);
    await expectText(late, '[data-counter="corners"] .home', "7");
    fixture.stdin.write("corner\n");
    await expectText(page, '[data-counter="corners"] .home', "8");
    const lateCorners = await late.locator('[data-counter="corners"] .home').textContent();
    if (lateCorners !== "7") throw new Error(`delay=${DELAY_S}: the late page showed ${lateCorners} as soon as the live one`);
    await expectText(late, '[data-counter="corners"] .home', "8");
    if (refused.length !== 0) throw new Error(`the browser reported: ${refused.join("; ")}`);
  } finally {
    await browser.close();
  }
  await stopFixture(fixture);
  console.log("the statistics graphic shows every counter under the names as typed, live and late");
}

run(main);
