// Loads the result graphic, /overlay/result, in headless Chromium from a server with the real feeds
// and a cup final to penalties between teams with hostile names: checks the final score with a.e.t.,
// the shoot-out and its winner, each side's scorers with their marks, the names as typed in the
// match's colours; then takes the last kick back and checks that the page follows, and that a page
// with delay=2 follows only later. Exits 77 (skipped) only where Chromium or playwright-core is
// missing. VELMARCH_RESULT_SCREENSHOT names a PNG file to save the graphic to.
"use strict";
const { chromiumOrSkip, launch, startFixture, stopFixture, expectText, expectColours, run, picture } =
  require("./browser_support.cjs");

const [fixturePath, browserPath = "/usr/bin/chromium"] = process.argv.slice(2);
const chromium = chromiumOrSkip(browserPath);
const DELAY_S = 2;
const VIEWPORT = { width: 1920, height: 1080 };

// The texts of the list's items.
async function items(page, selector) {
  return page.locator(`${selector} li`).allTextContents();
}

async function main() {
  const { fixture, ports } = startFixture(fixturePath);
  const { first: port } = await ports;
  const browser = await launch(chromium, browserPath);
  const refused = [];
  try {
    const page = await browser.newPage({ viewport: VIEWPORT });
    page.on("console", (message) => { if (message.type() === "error") refused.push(message.text()); });
    await page.goto(`http://127.0.0.1:${port}/overlay/result`);
    await expectText(page, "#score", "2 - 2");
    await expectText(page, "#home-name", '<b>&"');
    await expectText(page, "#away-name", 'Zoë "Rovers", FC');
    if (await page.locator("#home-name b").count() !== 0) throw new Error("a team name was read as markup");
    await expectText(page, "#status", "Full time");
    await expectText(page, "#note", "a.e.t. \u00b7 3-4 on penalties");
    await expectColours(page, "#home-name", "rgb(31, 78, 168)", "rgb(255, 255, 255)");
    await expectColours(page, "#away-name", "rgb(255, 210, 31)", "rgb(17, 17, 17)");
    if (await page.locator("#away-name").getAttribute("data-winner") !== "true") throw new Error("no winner marked");
    const home = await items(page, "#home-scorers");
    const away = await items(page, "#away-scorers");
    if (JSON.stringify(home) !== JSON.stringify(["23' 9 O'Neil, \"Jr\"", "90+3' (og)"]) ||
        JSON.stringify(away) !== JSON.stringify(["52' Zoë (pen)", "105+1' 11 J. Atlético"])) {
      throw new Error(`scorers ${JSON.stringify(home)} and ${JSON.stringify(away)}`);
    }
    await picture(page, "#result", process.env.VELMARCH_RESULT_SCREENSHOT);

    // The last kick taken back: the shoot-out is open again, live at once and on the late page later.
    const late = await browser.newPage({ viewport: VIEWPORT });
    await late.goto(`http://127.0.0.1:${port}/overlay/result?delay=${DELAY_S}`);
    await expectText(late, "#note", "a.e.t. \u00b7 3-4 on penalties");
    fixture.stdin.write("reopen\n");
    await expectText(page, "#note", "a.e.t. \u00b7 3-3 on penalties so far");
    if (await page.locator("#away-name").getAttribute("data-winner") !== "false") throw new Error("a winner is still marked");
    const lateNote = await late.locator("#note").textContent();
    if (lateNote !== "a.e.t. \u00b7 3-4 on penalties") {
      throw new Error(`delay=${DELAY_S}: the late page showed "${lateNote}" as soon as the live one`);
    }
    await expectText(late, "#note", "a.e.t. \u00b7 3-3 on penalties so far");
    if (refused.length !== 0) throw new Error(`the browser reported: ${refused.join("; ")}`);
  } finally {
    await browser.close();
  }
  await stopFixture(fixture);
  console.log("the result graphic shows the score, a.e.t., the shoot-out and the scorers as typed, live and late");
}

run(main);
