// Checks delay=SECONDS: how the page reads the parameter, and that everything received, the
// match and its clock as much as the events, is shown exactly that much later and in the order
// received: node delay_check.js <overlay.html>
"use strict";
const fs = require("fs");
const pageFunctions = require("./page_functions.js");
const { fakeTime, fakeElements } = require("./fake_page.js");

const page = fs.readFileSync(process.argv[2], "utf8");
const source = (names) => names.map((name) => pageFunctions.functionSource(page, name)).join("");
const constants = ["LONGEST_DELAY_S", "MOST_DELAYED"].map((name) => pageFunctions.constantSource(page, name)).join("");

let failures = 0;
const fail = (message) => {
  failures += 1;
  console.error(message);
};

const delaySeconds = new Function(constants + source(["delaySeconds"]) + "return delaySeconds;")();
const readings = [[null, 0], ["", 0], ["2", 2], [" 2 ", 2], ["2.5", 2.5], ["0", 0], ["60", 60], ["61", 60],
                  ["100000", 60], ["-1", 0], ["1e3", 0], ["Infinity", 0], ["0x10", 0], ["2s", 0], ["1.", 0],
                  [".5", 0], ["1.2345", 0]];
for (const [text, seconds] of readings) {
  if (delaySeconds(text) !== seconds) fail(`delay=${text}: ${delaySeconds(text)} s, expected ${seconds}`);
}

// The page's delay and the snapshot side of its display, over fake time and elements; the rest of
// what a snapshot shows is left out.
function delayedPage(delayMs) {
  const time = fakeTime();
  const $ = fakeElements();
  $("clock").textContent = "---";
  const make = new Function("performance", "setTimeout", "clearTimeout", "$",
    constants +
    source(["later", "releaseDelayed", "isSnapshot", "apply", "formatPeriods", "inShootout", "clockRuns", "pad2",
            "clockFace", "msUntilFaceChanges", "renderClock", "addedMinutes", "phaseFace", "countdownText"]) +
    `const delayMs = ${delayMs}; let delayed = []; let delayTimer = null; let last = null; let receivedAt = 0;
     let teams = null; let clockTimer = null; let shootout = null;
     const showTeams = () => {}; const eventsListed = () => {}; const showCaption = () => {};
     const shownShootout = () => null;
     const showPeriod = () => {}; const showKicks = () => {}; const showWinner = () => {};
     const periodLabel = () => "";
     return { later, apply, waiting: () => delayed.length };`);
  return { ...make(time.performance, time.setTimeout, time.clearTimeout, $), time, $ };
}

// Two minutes into a running first period, 1-0.
const running = { score1: 1, score2: 0, additionalMinutes: 0, clock: "02:00.0", running: true, period: 1,
                  elapsedMs: 120000, startMinute: 0, endMinute: 45, format: null };

{
  // Arrives at 1 s, shown 2 s later with the clock as it was then, and running on from there.
  const p = delayedPage(2000);
  p.time.advanceTo(1000);
  p.later(p.apply, running);
  const clockAt = (ms) => {
    p.time.advanceTo(ms);
    return p.$("clock").textContent;
  };
  const faces = [[2999, "---"], [3000, "02:00.0"], [3500, "02:00.5"], [13000, "02:10.0"]];
  for (const [ms, face] of faces) {
    const shown = clockAt(ms);
    if (shown !== face) fail(`delay 2 s, received at 1 s: the clock at ${ms} ms shows "${shown}", not "${face}"`);
  }
}

{
  // Whatever arrives is handed over in the order received, each at its own instant plus the delay.
  const p = delayedPage(2000);
  const handed = [];
  const note = (what) => (data, due) => handed.push(`${what}:${data}@${due}/${p.time.now()}`);
  const receive = (at, what) => {
    p.time.advanceTo(at);
    p.later(note(what), at);
  };
  receive(0, "match");
  receive(0, "event");
  receive(700, "match");
  p.time.advanceTo(1999);
  if (handed.length !== 0) fail(`handed over before the delay: ${handed}`);
  receive(2500, "edited");
  p.time.advanceTo(10000);
  const expected = ["match:0@2000/2000", "event:0@2000/2000", "match:700@2700/2700", "edited:2500@4500/4500"];
  if (JSON.stringify(handed) !== JSON.stringify(expected)) fail(`handed over ${handed}, expected ${expected}`);
}

{
  // Without a delay at once; with too much waiting, the oldest goes early, never lost.
  const p = delayedPage(0);
  const handed = [];
  p.later((data, due) => handed.push([data, due]), "now");
  if (JSON.stringify(handed) !== JSON.stringify([["now", 0]])) fail(`without a delay: ${JSON.stringify(handed)}`);

  const q = delayedPage(60000);
  const order = [];
  const count = new Function(constants + "return MOST_DELAYED;")() + 3;
  for (let i = 0; i < count; i += 1) q.later((data) => order.push(data), i);
  if (q.waiting() !== count - 3 || JSON.stringify(order) !== "[0,1,2]") {
    fail(`beyond the bound: ${q.waiting()} waiting, handed early ${JSON.stringify(order)}`);
  }
  q.time.advanceTo(60000);
  if (order.length !== count || order.some((data, i) => data !== i)) fail("beyond the bound: lost or reordered");
}

console.log(`${readings.length} readings and the delayed display checked, ${failures} wrong`);
process.exit(failures === 0 ? 0 : 1);
