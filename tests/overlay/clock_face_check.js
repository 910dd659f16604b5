// Runs the page's clock against the dialog's clock face: node clock_face_check.js <cases program> <overlay.html>
"use strict";
const { execFileSync } = require("child_process");
const fs = require("fs");

const [casesProgram, pagePath] = process.argv.slice(2);
const page = fs.readFileSync(pagePath, "utf8");

// The source of one top-level function of the page's script.
function functionSource(name) {
  const begin = page.indexOf("function " + name + "(");
  const end = page.indexOf("\n}\n", begin);
  if (begin < 0 || end < 0) throw new Error("the page has no function " + name);
  return page.slice(begin, end + 2);
}

const clockFace = new Function(functionSource("pad2") + functionSource("clockFace") + "return clockFace;")();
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
