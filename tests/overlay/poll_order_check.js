// Replays poll replies and stream events in awkward orders against the page's own poll handling:
// node poll_order_check.js <overlay.html>. A late reply used to overwrite a newer snapshot.
"use strict";
const fs = require("fs");
const pageFunctions = require("./page_functions.js");

const page = fs.readFileSync(process.argv[2], "utf8");

// The source of one top-level function of the page's script.
const functionSource = (name) => pageFunctions.functionSource(page, name);

// A fresh copy of the page's poll handling whose fetches wait until the case answers them.
function pollHandling(shown) {
  const pending = [];
  const fetch = () => new Promise((resolve) => pending.push(resolve));
  const apply = (snapshot) => shown.push(snapshot.score1);
  const later = (handle, data) => handle(data);
  const make = new Function("fetch", "apply", "later",
    "let polls = 0; let newestShown = 0;" + functionSource("poll") + functionSource("supersedePolls") +
    "return { poll, supersedePolls };");
  return { ...make(fetch, apply, later), pending };
}

// Each step: "poll" sends one, "stream" is a stream event, a number answers that poll (from 1) with
// a snapshot of that score. The page must show exactly the expected scores, in order.
const cases = [
  { name: "replies in order", steps: ["poll", "poll", 1, 2], shown: [1, 2] },
  { name: "a later reply overtakes an earlier one", steps: ["poll", "poll", 2, 1], shown: [2] },
  { name: "a reply to a poll sent before a stream event", steps: ["poll", "stream", 1], shown: [] },
  { name: "a poll sent after a stream event", steps: ["poll", "stream", "poll", 2, 1], shown: [2] },
];

const settle = () => new Promise((resolve) => setImmediate(resolve));

async function run(c) {
  const shown = [];
  const page = pollHandling(shown);
  for (const step of c.steps) {
    if (step === "poll") page.poll();
    else if (step === "stream") page.supersedePolls();
    else page.pending[step - 1]({ ok: true, json: () => ({ score1: step }) });
    await settle();
  }
  const ok = JSON.stringify(shown) === JSON.stringify(c.shown);
  if (!ok) console.error(`${c.name}: showed [${shown}], expected [${c.shown}]`);
  return ok;
}

(async () => {
  let failures = 0;
  for (const c of cases) failures += (await run(c)) ? 0 : 1;
  console.log(`${cases.length} orders checked, ${failures} wrong`);
  process.exit(failures === 0 ? 0 : 1);
})();
