// Runs the page's clock against the dialog's clock face: node clock_face_check.js <cases program> <overlay.html>
"use strict";
const { execFileSync } = require("child_process");
const fs = require("fs");
const { functionSource } = require("./page_functions.js");

const [casesProgram, pagePath] = process.argv.slice(2);
const page = fs.readFileSync(pagePath, "utf8");

const clockFace =
  new Function(functionSource(page, "pad2") + functionSource(page, "clockFace") + "return clockFace;")();
const snapshots = execFileSync(casesProgram, { encoding: "utf8" }).trim().split("\n").map((line) => JSON.parse(line));
let mismatches = 0;
for (const s of snapshots) {
  const face = clockFace(s.elapsedMs, s.startMinute, s.endMinute);
  if (face !== s.clock) {
    mismatches += 1;
    console.error(`period ${s.period}, elapsedMs ${s.elapsedMs}: page shows "${face}", dialog "${s.clock}"`);
  }
}
console.log(`${snapshots.length} instants checked, ${mismatches} differ`);
process.exit(mismatches === 0 && snapshots.length > 0 ? 0 : 1);
