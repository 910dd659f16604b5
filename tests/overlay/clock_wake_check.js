// Runs the page's clock timer through the instants where its face turns (the start, the step into
// overtime, ordinary tenths) and checks that it wakes on every change and never sleeps past one:
// node clock_wake_check.js <overlay.html>
"use strict";
const fs = require("fs");
const pageFunctions = require("./page_functions.js");

const page = fs.readFileSync(process.argv[2], "utf8");

// The source of one top-level function of the page's script.
const functionSource = (name) => pageFunctions.functionSource(page, name);

const { clockFace, msUntilFaceChanges } = new Function(
  ["pad2", "clockFace", "msUntilFaceChanges"].map(functionSource).join("") +
  "return { clockFace, msUntilFaceChanges };")();

// Stretches of elapsed milliseconds, each crossing a place where the face turns in its own way.
const stretches = [
  { name: "first period kick-off", startMinute: 0, endMinute: 45, from: -1500, to: 1500 },
  { name: "first period into overtime", startMinute: 0, endMinute: 45, from: 2698500, to: 2701500 },
  { name: "second period kick-off", startMinute: 45, endMinute: 90, from: -1500, to: 1500 },
  { name: "second period into overtime", startMinute: 45, endMinute: 90, from: 2698500, to: 2701500 },
  { name: "long before the second period", startMinute: 45, endMinute: 90, from: -2701500, to: -2698500 },
];

let failures = 0;
for (const s of stretches) {
  const face = (ms) => clockFace(ms, s.startMinute, s.endMinute);
  let changes = 0;
  for (let ms = s.from + 1; ms <= s.to; ms += 1) if (face(ms) !== face(ms - 1)) changes += 1;
  // Follow the timer as the page does: draw, sleep as told, draw again.
  let wakes = 0;
  for (let ms = s.from; ms < s.to; wakes += 1) {
    const shown = face(ms);
    const sleep = msUntilFaceChanges(ms, s.startMinute, s.endMinute);
    const missed = [...Array(sleep).keys()].find((k) => face(ms + k) !== shown);
    if (sleep < 1 || sleep > 100 || missed !== undefined) {
      failures += 1;
      console.error(`${s.name}: at ${ms} ms "${shown}" sleeps ${sleep} ms, the face changes after ${missed} ms`);
      break;
    }
    ms += sleep;
  }
  // Waking only for changes, or once a tenth where none comes.
  if (wakes > changes + Math.ceil((s.to - s.from) / 100)) {
    failures += 1;
    console.error(`${s.name}: ${wakes} wakes for ${changes} changes`);
  }
}
console.log(`${stretches.length} stretches followed, ${failures} failed`);
process.exit(failures === 0 ? 0 : 1);
