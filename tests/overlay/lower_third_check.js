// Plays lists and single events of the match into the page's lower-third handling and checks what
// it shows after each step: node lower_third_check.js <overlay.html>. Only a goal or a card that
// happens while the page watches gets one, each for its time, edits and deletions followed.
"use strict";
const fs = require("fs");
const pageFunctions = require("./page_functions.js");
const { fakeTime, fakeElements } = require("./fake_page.js");

const page = fs.readFileSync(process.argv[2], "utf8");
const constants = ["DEFAULTS", "HEX_COLOUR", "MATCH_COLOUR", "LONGEST_NAME", "EVENT_MINUTE", "LOWER_THIRD_MS",
                   "MOST_WAITING_CAPTIONS"];
const functions = ["matchText", "matchColour", "matchTeam", "textColourOn", "teamLook", "paint", "playerText",
                   "captionWord", "eventCaption", "isEvent", "announce", "eventsListed", "eventRecorded", "eventEdited",
                   "eventDeleted", "showCaption", "nextCaption"];

// A fresh copy of the page's lower-third handling over its own time and elements.
function lowerThirds() {
  const time = fakeTime();
  const $ = fakeElements();
  const make = new Function("params", "$", "setTimeout", "clearTimeout",
    constants.map((name) => pageFunctions.constantSource(page, name)).join("") +
    functions.map((name) => pageFunctions.functionSource(page, name)).join("") +
    "let teams = null; let newestEventId = null; let captions = []; let captionShown = 0; let captionTimer = null;" +
    "return { eventsListed, eventRecorded, eventEdited, eventDeleted };");
  const handling = make(new URLSearchParams(""), $, time.setTimeout, time.clearTimeout);
  // The caption showing, or null while the lower third is hidden.
  const shown = () => ($("lower-third").hidden ? null : $("lower-third-text").textContent);
  return { ...handling, time, shown };
}

const goal = (id, extra = {}) => ({ id, type: "goal", team: 1, minute: "46'", player: null, ownGoal: false,
                                    penalty: false, ...extra });
const striker = { number: 9, name: "A. Striker" };
const yellow = (id) => ({ id, type: "yellow", team: 2, minute: "23'", player: { number: 4, name: "B. Back" } });
const substitution = (id) => ({ id, type: "substitution", team: 1, minute: "60'", playerOff: null,
                                playerOn: { number: 14, name: null } });
const GOAL = "GOAL 46'";
const SCORED = "GOAL 46' 9 A. Striker";
const BOOKED = "YELLOW CARD 23' 4 B. Back";

// Each step: [what, argument, the caption shown after it or null]. "list" is the match's whole
// list, "recorded", "edited" and "deleted" single events of the stream, "wait" milliseconds passing.
const cases = [
  { name: "the events there at load", steps: [["list", [goal(1, { player: striker }), yellow(2)], null]] },
  { name: "a goal newer than the last list",
    steps: [["list", [goal(1)], null], ["list", [goal(1), goal(2, { player: striker })], SCORED]] },
  { name: "a substitution", steps: [["list", [], null], ["list", [substitution(1)], null]] },
  { name: "each recorded event once",
    steps: [["list", [goal(1)], null], ["recorded", goal(2), GOAL], ["recorded", goal(2), GOAL], ["wait", 5999, GOAL],
            ["wait", 1, null]] },
  { name: "an event already known, over the stream",
    steps: [["list", [goal(1), goal(2)], null], ["recorded", goal(2), null], ["recorded", goal(1), null]] },
  { name: "a scorer added while showing, in its time",
    steps: [["list", [], null], ["recorded", goal(1), GOAL], ["wait", 3000, GOAL],
            ["edited", goal(1, { player: striker }), SCORED], ["wait", 2999, SCORED], ["wait", 1, null]] },
  { name: "a scorer added through the list",
    steps: [["list", [], null], ["list", [goal(1)], GOAL], ["list", [goal(1, { player: striker })], SCORED]] },
  { name: "one after the other",
    steps: [["list", [], null], ["list", [goal(1), yellow(2)], GOAL], ["wait", 6000, BOOKED], ["wait", 6000, null]] },
  { name: "the one showing deleted: the next for its whole time",
    steps: [["list", [], null], ["recorded", goal(1), GOAL], ["recorded", yellow(2), GOAL], ["wait", 1000, GOAL],
            ["deleted", { id: 1 }, BOOKED], ["wait", 5999, BOOKED], ["wait", 1, null]] },
  { name: "a waiting one gone from the list",
    steps: [["list", [], null], ["list", [goal(1), yellow(2)], GOAL], ["list", [goal(1)], GOAL],
            ["wait", 6000, null]] },
  { name: "a match started afresh numbers from 1 again",
    steps: [["list", [goal(1), goal(2), goal(3)], null], ["list", [], null], ["list", [goal(1)], GOAL]] },
  { name: "an event before any list", steps: [["recorded", yellow(4), BOOKED], ["list", [yellow(4)], BOOKED]] },
  { name: "what is not an event",
    steps: [["list", [], null], ["list", "[]", null], ["recorded", null, null], ["deleted", "x", null],
            ["list", [null, "goal", goal("2"), goal(3, { team: 3 }), goal(4, { type: "<b>goal</b>" }),
                      goal(5, { minute: "<img src=x>" }), goal(6, { minute: 46 }), goal(0), goal(-1)], null],
            ["recorded", goal(7, { player: { number: "9", name: ["A"] } }), GOAL]] },
  { name: "more than may wait: the newest wait",
    steps: [["list", [], null],
            ...[1, 2, 3, 4, 5, 6, 7, 8].map((id) => ["recorded", goal(id, { minute: `${id}'` }), "GOAL 1'"]),
            ...[4, 5, 6, 7, 8].map((id) => ["wait", 6000, `GOAL ${id}'`]), ["wait", 6000, null]] },
];

let failures = 0;
for (const c of cases) {
  const page = lowerThirds();
  for (const [index, [what, argument, expected]] of c.steps.entries()) {
    if (what === "list") page.eventsListed(argument);
    else if (what === "recorded") page.eventRecorded(argument);
    else if (what === "edited") page.eventEdited(argument);
    else if (what === "deleted") page.eventDeleted(argument);
    else page.time.advanceTo(page.time.now() + argument);
    if (page.shown() !== expected) {
      failures += 1;
      console.error(`${c.name}, step ${index + 1} (${what}): shows ${JSON.stringify(page.shown())}, expected ` +
                    `${JSON.stringify(expected)}`);
      break;
    }
  }
}
console.log(`${cases.length} sequences played, ${failures} wrong`);
process.exit(failures === 0 ? 0 : 1);
