// What the control page's browser tests share: the key, a phone opened on the page with every
// breach of its Content-Security-Policy noted, commands as Companion sends them, the match as the
// server has it, bounded waits, and the page's views.
"use strict";
const { expectText } = require("./browser_support.cjs");

const KEY = "browser-test-key-0123456789";
const PHONE = { viewport: { width: 360, height: 640 }, isMobile: true, hasTouch: true };
const WAIT_TRIES = 200;
// What the browser refused under the page's policy, on any phone opened so far.
const violations = [];

// The match as the server has it now.
async function matchOf(port) {
  return (await fetch(`http://127.0.0.1:${port}/match.json`)).json();
}

// Sends a command as Companion does, without a revision or a deadline; resolves with the status.
async function command(port, target, body) {
  const reply = await fetch(`http://127.0.0.1:${port}/control/${target}`, {
    method: "POST", headers: { "Authorization": `Bearer ${KEY}`, "Content-Type": "application/json" },
    body: JSON.stringify(body),
  });
  return reply.status;
}

// Waits, in a bounded loop, until condition() holds; fails with what (a description) otherwise.
async function until(condition, what) {
  for (let tries = 0; tries < WAIT_TRIES; ++tries) {
    if (await condition()) return;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error(`gave up waiting: ${what}`);
}

// The match as the server has it once it satisfies holds.
async function matchOnceItHolds(port, holds, what) {
  let match;
  await until(async () => holds(match = await matchOf(port)), what);
  return match;
}

// Notes every breach of the page's policy: the browser's own report of it on the console, and the
// event the document hears, which a script of the test adds before the page's own run.
function watchPolicy(page) {
  page.on("console", (message) => {
    if (message.type() === "error" && /Content Security Policy|securitypolicyviolation/.test(message.text())) {
      violations.push(message.text());
    }
  });
  page.on("pageerror", (error) => violations.push(`script error: ${error.message}`));
  return page.addInitScript(() => document.addEventListener("securitypolicyviolation", (event) => {
    console.error(`securitypolicyviolation: ${event.violatedDirective} ${event.blockedURI}`);
  }));
}

// Fails if any phone's page broke its policy or its script failed.
function expectNoViolations() {
  if (violations.length) {
    const first = violations.slice(0, 2).join("; ");
    throw new Error(`the page broke its policy or its script failed ${violations.length} times, first: ${first}`);
  }
}

// A new phone with the page open on the key given in its address, shown live, in the view asked
// for (the one kept on the phone when none is).
async function openPhone(browser, port, { viewport = PHONE.viewport, key = KEY, live = true, view = "" } = {}) {
  const phone = await browser.newContext({ ...PHONE, viewport });
  const page = await phone.newPage();
  await watchPolicy(page);
  await page.goto(`http://127.0.0.1:${port}/control#key=${encodeURIComponent(key)}`);
  if (live) await expectText(page, "#status", "Live");
  if (view) await chooseView(page, view);
  return page;
}

// Switches the page to one of its views ("desk", "events", "shootout", "statistics") by its button.
async function chooseView(page, view) {
  await page.tap(`#view-${view}`);
  await page.locator(`#view-${view}[aria-pressed="true"]`).waitFor();
}

// Waits until each button's disabled state is the expected one.
async function expectEnabled(page, selectors, enabled) {
  for (const selector of selectors) {
    await until(async () => (await page.locator(selector).isEnabled()) === enabled,
                `${selector} to be ${enabled ? "enabled" : "disabled"}`);
  }
}

module.exports = {
  KEY, PHONE, matchOf, command, until, matchOnceItHolds, openPhone, chooseView, expectEnabled, expectNoViolations,
};
