// Checks the page's lower-third captions against the program's own for events of every kind and
// mark: node caption_check.js <cases program> <overlay.html>
"use strict";
const { execFileSync } = require("child_process");
const fs = require("fs");
const pageFunctions = require("./page_functions.js");

const [casesProgram, pagePath] = process.argv.slice(2);
const page = fs.readFileSync(pagePath, "utf8");

const eventCaption = new Function(
  pageFunctions.constantSource(page, "LONGEST_NAME") +
  ["matchText", "playerText", "captionWord", "eventCaption"].map((name) => pageFunctions.functionSource(page, name))
    .join("") +
  "return eventCaption;")();

const lines = execFileSync(casesProgram, { encoding: "utf8" }).trimEnd().split("\n");
let mismatches = 0;
for (const line of lines) {
  const [caption, json] = line.split("\t");
  const shown = eventCaption(JSON.parse(json));
  if (shown !== caption) {
    mismatches += 1;
    console.error(`${json}: page "${shown}", program "${caption}"`);
  }
}
console.log(`${lines.length} captions checked, ${mismatches} differ`);
process.exit(mismatches === 0 && lines.length > 1 ? 0 : 1);
