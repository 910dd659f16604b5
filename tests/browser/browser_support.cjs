// What the browser tests share: Chromium through playwright-core (or a skip, exit 77, where either is
// missing), a fixture program that prints its ports, and waiting for what a page shows.
"use strict";
const { spawn } = require("node:child_process");
const readline = require("node:readline");
const fs = require("node:fs");
const path = require("node:path");

const WAIT_MS = 20000;

function skip(reason) {
  console.log(`SKIPPED: ${reason}`);
  process.exit(77);
}

// Why scripts/bootstrap could not install playwright-core, when it could not: beside node_modules.
function installFailure() {
  const modules = (process.env.NODE_PATH || "").split(path.delimiter).find(Boolean);
  try {
    return fs.readFileSync(path.join(modules, "..", "unavailable"), "utf8").trim();
  } catch {
    return "playwright-core is not installed (scripts/bootstrap test installs it)";
  }
}

// playwright-core's Chromium, or a skip where Chromium or playwright-core is missing.
function chromiumOrSkip(browserPath) {
  if (!fs.existsSync(browserPath)) skip(`Chromium is not installed at ${browserPath} (apt-get install chromium)`);
  try {
    return require("playwright-core").chromium;
  } catch (error) {
    if (error.code !== "MODULE_NOT_FOUND") throw error;
    skip(installFailure());
  }
}

// Starts Chromium headless, without anything that would reach the network by itself.
function launch(chromium, browserPath) {
  return chromium.launch({
    executablePath: browserPath,
    args: ["--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync"],
  });
}

// Starts a fixture program and resolves with the two ports it prints on its first line.
function startFixture(fixturePath, args = []) {
  const fixture = spawn(fixturePath, args, { stdio: ["pipe", "pipe", "inherit"] });
  const ports = new Promise((resolve, reject) => {
    readline.createInterface({ input: fixture.stdout }).once("line", (line) => {
      const [first, second] = line.trim().split(" ").map(Number);
      resolve({ first, second });
    });
    fixture.once("exit", (code) => reject(new Error(`fixture ended early with ${code}`)));
  });
  return { fixture, ports };
}

// Ends the fixture by closing its input and fails unless it exits cleanly.
async function stopFixture(fixture) {
  fixture.stdin.end();
  const code = await new Promise((resolve) => fixture.once("exit", resolve));
  if (code !== 0) throw new Error(`fixture exited with ${code}`);
}

// Waits until the element's text is the expected one, and fails with what it showed instead.
async function expectText(page, selector, expected) {
  try {
    await page.waitForFunction(
      ([s, e]) => document.querySelector(s)?.textContent === e, [selector, expected], { timeout: WAIT_MS });
  } catch {
    const shown = await page.locator(selector).textContent().catch(() => "(missing)");
    throw new Error(`${selector}: expected "${expected}", the page showed "${shown}"`);
  }
}

// Fails unless the element's background and text have these colours.
async function expectColours(page, selector, background, text) {
  const shown = await page.locator(selector).evaluate((element) => {
    const style = getComputedStyle(element);
    return [style.backgroundColor, style.color];
  });
  if (shown[0] !== background || shown[1] !== text) {
    throw new Error(`${selector}: colours ${shown.join(" on ")}, expected ${background} on ${text}`);
  }
}

// Runs a test's main and turns a failure into exit status 1.
function run(main) {
  main().catch((error) => {
    console.error(`FAILED: ${error.message}`);
    process.exit(1);
  });
}

// The text of every cell of the table under the heading, row by row.
async function tableUnder(page, heading) {
  return page.evaluate((h) => {
    const title = [...document.querySelectorAll("h2, h3")].find((e) => e.textContent === h);
    const table = title?.nextElementSibling;
    if (table?.tagName !== "TABLE") return null;
    return [...table.rows].slice(1).map((row) => [...row.cells].map((cell) => cell.textContent));
  }, heading);
}

// Fails unless the table under the heading holds exactly these rows.
async function expectTable(page, heading, expected) {
  const rows = await tableUnder(page, heading);
  if (JSON.stringify(rows) !== JSON.stringify(expected)) {
    throw new Error(`${heading}: expected ${JSON.stringify(expected)}, the page showed ${JSON.stringify(rows)}`);
  }
}

// Saves the element at selector and a little around it over a checkerboard, which stands for the
// transparent background, when a file is named.
async function picture(page, selector, file) {
  if (!file) return;
  await page.addStyleTag({ content: "html { background: repeating-conic-gradient(#bbb 0 25%, #eee 0 50%) 0 0 / 32px 32px; }" });
  const box = await page.locator(selector).boundingBox();
  const margin = 32;
  await page.screenshot({ path: file, clip: { x: box.x - margin, y: box.y - margin, width: box.width + 2 * margin,
                                              height: box.height + 2 * margin } });
}

module.exports = { chromiumOrSkip, launch, startFixture, stopFixture, expectText, expectColours, tableUnder, expectTable,
                   picture, run };
