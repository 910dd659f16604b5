// Loads /report in headless Chromium from a server with the real feeds and a cup final to penalties
// whose team and player names hold markup, quotes and UTF-8: checks that the page shows each as
// typed, with its style applied under the page's content security policy; then prints it to PDF and
// reads the PDF back with pdftotext: A4 pages, every section's text, nothing inside the margins.
// Exits 77 (skipped) only where Chromium or playwright-core is missing. VELMARCH_REPORT_SCREENSHOT
// names a PNG file to save the whole page to, VELMARCH_REPORT_PRINT_PICTURE one for the first
// printed page (made with pdftoppm).
"use strict";
const { execFileSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { chromiumOrSkip, launch, startFixture, stopFixture, expectText, expectTable, run } = require("./browser_support.cjs");

const [fixturePath, browserPath = "/usr/bin/chromium"] = process.argv.slice(2);
const chromium = chromiumOrSkip(browserPath);

const HOME = '<b>&"';
const AWAY = 'Zoë "Rovers", FC';
const HEADLINE = `${HOME} 2 - 2 ${AWAY}, a.e.t., 3-4 on penalties`;
// A4 in PostScript points, and the page's margins (16 mm at the sides, 18 mm at the top, 20 mm at the
// bottom) less a point for rounding.
const A4 = { width: 595.28, height: 841.89 };
const MARGIN = { side: 16 * 72 / 25.4 - 1, top: 18 * 72 / 25.4 - 1, bottom: 20 * 72 / 25.4 - 1 };

// What each section of the printed report says, as pdftotext reads it (one space between words).
const PRINTED = [
  HEADLINE,
  "Saturday 16 May 2026 · Format 2x45+2x15+pen",
  "Competition County Cup <Final>", "Referee R. O'Whistle", 'Assistant referees A. Flag, B. "Flag"',
  "Line-ups", `9 O'Neil, "Jr" (C)`, "1 G. <Keeper> (GK)", "7 A. Off off 60'", "14 B. On on 60'",
  "Half-time 1 - 0", "Full time 2 - 1", "After extra time 2 - 2", "Penalties 3 - 4",
  "Time 1 2026-05-16 15:00:00 +02:00 2026-05-16 15:48:12 +02:00 +3 (3:12 played)",
  "Penalties 2026-05-16 17:27:00 +02:00 2026-05-16 17:39:30 +02:00",
  `23' ${HOME} 9 O'Neil, "Jr"`, `52' ${AWAY} Zoë penalty`, `90+3' ${HOME} own goal`, `105+1' ${AWAY} 11 J. Atlético`,
  "Yellow cards", `45+2' ${AWAY} =HYPERLINK("x")`, "Second yellow cards", `98' ${AWAY} =HYPERLINK("x")`,
  "Red cards", `45' ${HOME} 5 R. Ed`,
  `60' ${HOME} 14 B. On 7 A. Off`,
  "Penalty shoot-out", `${HOME} 1 scored 1 - 0`, `${AWAY} 5 scored 3 - 4`, `${AWAY} won the shoot-out 4-3.`,
];

// Fails unless the PDF has only A4 pages and no word inside the margins; returns its text.
function checkPrintedReport(pdf) {
  const info = execFileSync("pdfinfo", [pdf], { encoding: "utf8" });
  const size = /Page size:\s+([\d.]+) x ([\d.]+) pts/.exec(info);
  if (!size || Math.abs(size[1] - A4.width) > 1 || Math.abs(size[2] - A4.height) > 1) {
    throw new Error(`the printed report is not A4: ${size ? size[0] : info}`);
  }
  const boxes = [...execFileSync("pdftotext", ["-bbox", pdf, "-"], { encoding: "utf8" })
    .matchAll(/<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)"/g)];
  if (boxes.length === 0) throw new Error("pdftotext found no words in the printed report");
  for (const [, xMin, yMin, xMax, yMax] of boxes) {
    if (xMin < MARGIN.side || yMin < MARGIN.top || xMax > A4.width - MARGIN.side || yMax > A4.height - MARGIN.bottom) {
      throw new Error(`a word of the printed report lies in the margin: ${xMin} ${yMin} ${xMax} ${yMax}`);
    }
  }
  return execFileSync("pdftotext", ["-raw", pdf, "-"], { encoding: "utf8" }).replace(/[ \t]+/g, " ");
}

async function main() {
  const { fixture, ports } = startFixture(fixturePath);
  const { first: port } = await ports;
  const browser = await launch(chromium, browserPath);
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "velmarch-report-"));
  const refused = [];
  try {
    const page = await browser.newPage({ viewport: { width: 900, height: 700 } });
    page.on("console", (message) => { if (message.type() === "error") refused.push(message.text()); });
    await page.goto(`http://127.0.0.1:${port}/report`);
    await expectText(page, "h1", HEADLINE);
    if (await page.title() !== `Match report: ${HEADLINE}`) throw new Error(`title "${await page.title()}"`);
    if (await page.locator("body b").count() !== 0) throw new Error("a team name was read as markup");
    await expectTable(page, "Scores", [["Half-time", "1 - 0"], ["Full time", "2 - 1"], ["After extra time", "2 - 2"],
                                       ["Penalties", "3 - 4"]]);
    await expectTable(page, "Goals", [["23'", HOME, `9 O'Neil, "Jr"`, ""], ["52'", AWAY, "Zoë", "penalty"],
                                      ["90+3'", HOME, "", "own goal"], ["105+1'", AWAY, "11 J. Atlético", ""]]);
    await expectTable(page, "Yellow cards", [["45+2'", AWAY, '=HYPERLINK("x")']]);
    await expectTable(page, "Second yellow cards", [["98'", AWAY, '=HYPERLINK("x")']]);
    await expectTable(page, "Red cards", [["45'", HOME, "5 R. Ed"]]);
    await expectTable(page, "Substitutions", [["60'", HOME, "14 B. On", "7 A. Off"]]);
    await expectTable(page, HOME, [["1", "G. <Keeper>", "(GK)", ""], ["9", `O'Neil, "Jr"`, "(C)", ""],
                                   ["7", "A. Off", "", "off 60'"], ["5", "R. Ed", "", ""], ["Substitutes"],
                                   ["14", "B. On", "", "on 60'"], ["12", "C. Bench", "", ""]]);
    const officials = await page.locator("#officials tr").allTextContents();
    if (JSON.stringify(officials) !== JSON.stringify(["CompetitionCounty Cup <Final>", "VenueRiverside Park",
        "RefereeR. O'Whistle", 'Assistant refereesA. Flag, B. "Flag"', "Fourth officialD. Board"])) {
      throw new Error(`officials ${JSON.stringify(officials)}`);
    }
    await expectTable(page, "Periods", [["Time 1", "2026-05-16 15:00:00 +02:00", "2026-05-16 15:48:12 +02:00", "+3 (3:12 played)"],
                                        ["Time 2", "2026-05-16 16:02:00 +02:00", "2026-05-16 16:51:05 +02:00", "+4 (4:05 played)"],
                                        ["Extra 1", "2026-05-16 16:53:00 +02:00", "2026-05-16 17:09:02 +02:00", "+1 (1:02 played)"],
                                        ["Extra 2", "2026-05-16 17:10:00 +02:00", "2026-05-16 17:26:40 +02:00", "+2 (1:40 played)"],
                                        ["Penalties", "2026-05-16 17:27:00 +02:00", "2026-05-16 17:39:30 +02:00", ""]]);
    const kicks = [[HOME, "1", "scored", "1 - 0"], [AWAY, "1", "scored", "1 - 1"], [HOME, "2", "missed", "1 - 1"],
                   [AWAY, "2", "scored", "1 - 2"], [HOME, "3", "scored", "2 - 2"], [AWAY, "3", "scored", "2 - 3"],
                   [HOME, "4", "scored", "3 - 3"], [AWAY, "4", "missed", "3 - 3"], [HOME, "5", "missed", "3 - 3"],
                   [AWAY, "5", "scored", "3 - 4"]];
    await expectTable(page, "Penalty shoot-out", kicks);
    const font = await page.evaluate(() => getComputedStyle(document.body).fontFamily);
    if (!font.includes("sans-serif")) throw new Error(`the page's style did not apply (font ${font})`);
    if (refused.length !== 0) throw new Error(`the browser reported: ${refused.join("; ")}`);
    if (process.env.VELMARCH_REPORT_SCREENSHOT) {
      await page.screenshot({ path: process.env.VELMARCH_REPORT_SCREENSHOT, fullPage: true });
    }

    // On paper: the page's own size and margins, as a browser's print dialog takes them.
    const pdf = path.join(folder, "report.pdf");
    await page.pdf({ path: pdf, preferCSSPageSize: true, printBackground: true });
    const printed = checkPrintedReport(pdf);
    const missing = PRINTED.filter((line) => !printed.includes(line));
    if (missing.length !== 0) throw new Error(`the printed report lacks ${JSON.stringify(missing)}:\n${printed}`);
    if (process.env.VELMARCH_REPORT_PRINT_PICTURE) {
      const stem = process.env.VELMARCH_REPORT_PRINT_PICTURE.replace(/\.png$/, "");
      execFileSync("pdftoppm", ["-png", "-r", "72", "-f", "1", "-l", "1", "-singlefile", pdf, stem]);
    }
  } finally {
    await browser.close();
    fs.rmSync(folder, { recursive: true, force: true });
  }
  await stopFixture(fixture);
  console.log("the report shows every name as typed and prints every section on A4 within its margins");
}

run(main);
