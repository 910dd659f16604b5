// Loads the overlay in headless Chromium from a running server with the real feeds and checks what
// the page shows after a score publication; then checks that a page of another origin can read
// /state. Exits 77 (skipped) only where Chromium is not installed or the npm registry could not be
// reached to install playwright-core; a playwright-core that cannot run on this Node.js fails.
"use strict";
const { spawn } = require("node:child_process");
const readline = require("node:readline");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");

const [fixturePath, browserPath = "/usr/bin/chromium"] = process.argv.slice(2);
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

if (!fs.existsSync(browserPath)) skip(`Chromium is not installed at ${browserPath} (apt-get install chromium)`);
let chromium;
try {
  ({ chromium } = require("playwright-core"));
} catch (error) {
  if (error.code !== "MODULE_NOT_FOUND") throw error;
  skip(installFailure());
}

// Starts the fixture server and resolves with the two ports it prints.
function startFixture() {
  const fixture = spawn(fixturePath, [], { stdio: ["pipe", "pipe", "inherit"] });
  const ports = new Promise((resolve, reject) => {
    readline.createInterface({ input: fixture.stdout }).once("line", (line) => {
      const [feed, probe] = line.trim().split(" ").map(Number);
      resolve({ feed, probe });
    });
    fixture.once("exit", (code) => reject(new Error(`fixture ended early with ${code}`)));
  });
  return { fixture, ports };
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

async function main() {
  const { fixture, ports } = startFixture();
  const { feed, probe } = await ports;
  const browser = await chromium.launch({
    executablePath: browserPath,
    args: ["--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync"],
  });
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
    fixture.stdin.end();
  }
  const code = await new Promise((resolve) => fixture.once("exit", resolve));
  if (code !== 0) throw new Error(`fixture exited with ${code}`);
  console.log("overlay after a publication, team names as text, cross-origin /state: passed");
}

main().catch((error) => {
  console.error(`FAILED: ${error.message}`);
  process.exit(1);
});
