// Loads the line-up graphic, /overlay/lineup, in headless Chromium from a server with the real
// feeds and the cup final of the report's fixture: checks the home team's starters and substitutes
// as typed, the captain's and the goalkeeper's marks, the team's name in its colours; that team=2,
// which has no line-up, shows nothing; and that a page with delay=2 follows a change only later.
// Exits 77 (skipped) only where Chromium or playwright-core is missing. VELMARCH_LINEUP_SCREENSHOT
// names a PNG file to save the graphic to.
"use strict";
const { chromiumOrSkip, launch, startFixture, stopFixture, expectText, expectColours, run, picture } =
  require("./browser_support.cjs");

const [fixturePath, browserPath = "/usr/bin/chromium"] = process.argv.slice(2);
const chromium = chromiumOrSkip(browserPath);
const DELAY_S = 2;
const VIEWPORT = { width: 1920, height: 1080 };
const HOME = '<b>&"';

// Each row of a list as its number, name and marks.
async function rows(page, selector) {
  return page.locator(`${selector} li`).evaluateAll((items) =>
    items.map((item) => [...item.children].map((cell) => cell.textContent)));
}

async function main() {
  const { fixture, ports } = startFixture(fixturePath);
  const { first: port } = await ports;
  const browser = await launch(chromium, browserPath);
  const refused = [];
  try {
    const page = await browser.newPage({ viewport: VIEWPORT });
    page.on("console", (message) => { if (message.type() === "error") refused.push(message.text()); });
    const late = await browser.newPage({ viewport: VIEWPORT });
    await late.goto(`http://127.0.0.1:${port}/overlay/lineup?team=1&delay=${DELAY_S}`);
    await page.goto(`http://127.0.0.1:${port}/overlay/lineup?team=1`);
    await expectText(page, "#name", HOME);
    if (await page.locator("#name b, li b").count() !== 0) throw new Error("a name was read as markup");
    await expectColours(page, "#name", "rgb(31, 78, 168)", "rgb(255, 255, 255)");
    const starters = await rows(page, "#starters");
    const bench = await rows(page, "#bench");
    if (JSON.stringify(starters) !== JSON.stringify([["1", "G. <Keeper>", "GK"], ["9", "O'Neil, \"Jr\"", "C"],
                                                     ["7", "A. Off", ""], ["5", "R. Ed", ""]]) ||
        JSON.stringify(bench) !== JSON.stringify([["14", "B. On", ""], ["12", "C. Bench", ""]])) {
      throw new Error(`starters ${JSON.stringify(starters)}, bench ${JSON.stringify(bench)}`);
    }
    await picture(page, "#lineup", process.env.VELMARCH_LINEUP_SCREENSHOT);

    const away = await browser.newPage({ viewport: VIEWPORT });
    await away.goto(`http://127.0.0.1:${port}/overlay/lineup?team=2`);
    await away.waitForResponse((reply) => reply.url().endsWith("/match.json"));
    await away.waitForTimeout(300);
    if (await away.locator("#lineup").isVisible()) throw new Error("a team without a line-up shows one");

    // The home team's captain changed: live at once, on the late page only later.
    await expectText(late, "#name", HOME);
    fixture.stdin.write("captain 7\n");
    await expectText(page, "#starters li:nth-child(3) .role", "C");
    const lateRole = await late.locator("#starters li:nth-child(3) .role").textContent();
    if (lateRole !== "") throw new Error(`delay=${DELAY_S}: the late page showed the new captain as soon as the live one`);
    await expectText(late, "#starters li:nth-child(3) .role", "C");
    if (refused.length !== 0) throw new Error(`the browser reported: ${refused.join("; ")}`);
  } finally {
    await browser.close();
  }
  await stopFixture(fixture);
  console.log("the line-up graphic shows the starters, the substitutes, the captain and the goalkeeper as typed, live and late");
}

run(main);
