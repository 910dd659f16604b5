// Checks the scorebug's period label and the shoot-out's dots: the label, whether the clock runs,
// the additional minutes shown and the shoot-out's winner against the program's own feed (node
// period_check.js <cases program> <overlay.html>), the dots against what each stage of a shoot-out
// must show.
"use strict";
const { execFileSync } = require("child_process");
const fs = require("fs");
const pageFunctions = require("./page_functions.js");

const [casesProgram, pagePath] = process.argv.slice(2);
const page = fs.readFileSync(pagePath, "utf8");

const { periodLabel, shownShootout, clockRuns, kickMarks, addedMinutes, winnerSide } = new Function(
  ["STANDARD_FORMAT", "SHOOTOUT_LABEL", "FIRST_ROUNDS", "MOST_KICKS"].map((name) => pageFunctions.constantSource(page, name))
    .join("") +
  ["formatPeriods", "inShootout", "shownShootout", "periodLabel", "clockRuns", "kickMarks", "addedMinutes",
   "winnerSide"].map((name) => pageFunctions.functionSource(page, name)).join("") +
  "return { periodLabel, shownShootout, clockRuns, kickMarks, addedMinutes, winnerSide };")();

let failures = 0;
const fail = (message) => {
  failures += 1;
  console.error(message);
};

const lines = execFileSync(casesProgram, { encoding: "utf8" }).trimEnd().split("\n");
const SIDES = { 0: null, 1: "home", 2: "away" };
for (const line of lines) {
  const [label, runs, added, winner, json] = line.split("\t");
  const s = JSON.parse(json);
  const where = `${s.format.name} period ${s.period}`;
  const shown = periodLabel(s, shownShootout(s));
  if (shown !== label) fail(`${where}: label "${shown}", expected "${label}"`);
  if (clockRuns(s) !== (runs === "1")) fail(`${where}: the clock runs is ${clockRuns(s)}`);
  if (addedMinutes(s) !== Number(added)) fail(`${where}: shows +${addedMinutes(s)}, expected +${added}`);
  const side = winnerSide(shownShootout(s));
  if (side !== SIDES[winner]) fail(`${where}: marks ${side} as the winner, expected ${SIDES[winner]}`);
}
// What no program sends still marks nothing and adds nothing.
for (const s of [{ additionalMinutes: 4 }, { additionalShown: -1 }, { additionalShown: "2" }]) {
  if (addedMinutes(s) !== 0) fail(`${JSON.stringify(s)}: shows +${addedMinutes(s)}`);
}
for (const record of [null, { decided: true, winner: 3 }, { decided: false, winner: 1 }, { decided: "yes", winner: 1 }]) {
  if (winnerSide(record) !== null) fail(`${JSON.stringify(record)}: marks ${winnerSide(record)} as the winner`);
}

const S = "scored", M = "missed", P = "pending";
const kicks = (text) => [...text].map((c) => (c === "s" ? S : M));
const dotCases = [
  { name: "before the first kick", home: "", away: "", marks: [[P, P, P, P, P], [P, P, P, P, P]] },
  { name: "in the first five rounds", home: "sms", away: "ms", marks: [[S, M, S, P, P], [M, S, P, P, P]] },
  { name: "a team ahead with kicks left", home: "sss", away: "mm", marks: [[S, S, S, P, P], [M, M, P, P, P]] },
  { name: "into sudden death", home: "ssssms", away: "sssms",
    marks: [[S, S, S, S, M, S], [S, S, S, M, S, P]] },
  { name: "longer than any row", home: "s".repeat(60), away: "s".repeat(60),
    marks: [Array(50).fill(S), Array(50).fill(S)] },
];
for (const c of dotCases) {
  const home = kicks(c.home), away = kicks(c.away);
  const rounds = Math.max(home.length, away.length);
  const marks = [kickMarks(home, rounds), kickMarks(away, rounds)];
  if (JSON.stringify(marks) !== JSON.stringify(c.marks)) fail(`${c.name}: dots ${JSON.stringify(marks)}`);
}

console.log(`${lines.length} periods and ${dotCases.length} shoot-outs checked, ${failures} wrong`);
process.exit(failures === 0 && lines.length > 0 ? 0 : 1);
