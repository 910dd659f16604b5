// Checks how the scorebug and the lower third name and colour each side: the URL over the match
// over the defaults, and only a checked colour ever reaching a style: node team_look_check.js <overlay.html>
"use strict";
const fs = require("fs");
const pageFunctions = require("./page_functions.js");

const page = fs.readFileSync(process.argv[2], "utf8");

// The page's teamLook with these URL parameters.
function teamLookFor(query) {
  return new Function("params",
    ["DEFAULTS", "HEX_COLOUR", "MATCH_COLOUR", "LONGEST_NAME"].map((name) => pageFunctions.constantSource(page, name))
      .join("") +
    ["matchText", "matchColour", "matchTeam", "textColourOn", "teamLook"]
      .map((name) => pageFunctions.functionSource(page, name)).join("") +
    "return teamLook;")(new URLSearchParams(query));
}

const rovers = { name: "Northfield Rovers", short: "NFR", colour: "#1f4ea8", textColour: "#ffffff" };
const ROVERS = ["NFR", "Northfield Rovers", "#1f4ea8", "#ffffff"];
const NOBODY = ["HOME", "HOME", "#c8102e", "#fff"];
const home = (team) => ({ home: team, away: null });
const long = "Ü".repeat(30) + "😀".repeat(20);
// Each case: the URL's query, the match's teams, then the look of the home side.
const cases = [
  { name: "nothing set up", query: "", teams: null, look: NOBODY },
  { name: "the match's teams", query: "", teams: home(rovers), look: ROVERS },
  { name: "markup as a name", query: "", teams: home({ name: "<b>&\"", short: "" }),
    look: ["<b>&\"", "<b>&\"", "#c8102e", "#fff"] },
  { name: "a short name alone", query: "", teams: home({ short: "NFR" }), look: ["NFR", "NFR", "#c8102e", "#fff"] },
  { name: "no text colour: the readable one", query: "", teams: home({ ...rovers, colour: "#ffd21f", textColour: "" }),
    look: ["NFR", "Northfield Rovers", "#ffd21f", "#111"] },
  { name: "the URL's name and colour first", query: "home=ARS&homeColor=%23c00", teams: home(rovers),
    look: ["ARS", "ARS", "#c00", "#fff"] },
  { name: "the URL's colour alone, with a text colour of its own", query: "homeColor=%23eeeeee", teams: home(rovers),
    look: ["NFR", "Northfield Rovers", "#eeeeee", "#111"] },
  { name: "a blank URL name", query: "home=%20%20", teams: home(rovers), look: ROVERS },
  { name: "a name cut to 40 characters", query: "", teams: home({ name: long }),
    look: [long.slice(0, 30) + "😀".repeat(10), long.slice(0, 30) + "😀".repeat(10), "#c8102e", "#fff"] },
  { name: "teams not an object", query: "", teams: "NFR", look: NOBODY },
  { name: "a team not an object", query: "", teams: home(["NFR"]), look: NOBODY },
  { name: "names not texts", query: "", teams: home({ name: 7, short: { x: 1 } }), look: NOBODY },
];
// Colours the match may not pass on, neither as the colour nor as its text colour.
const badColours = ["red", "#fff", "#12345", "#1234567", "#12345g", "#123456;background:url(x)", " #123456",
                    "#123456 ", "url(#123456)", 0x123456, null, ["#123456"]];
for (const bad of badColours) {
  cases.push({ name: `the colour ${JSON.stringify(bad)}`, query: "", teams: home({ ...rovers, colour: bad }),
               look: ["NFR", "Northfield Rovers", "#c8102e", "#fff"] });
  cases.push({ name: `the text colour ${JSON.stringify(bad)}`, query: "", teams: home({ ...rovers, textColour: bad }),
               look: ["NFR", "Northfield Rovers", "#1f4ea8", "#fff"] });
}
for (const bad of ["red", "#12", "#c00;x:y", "javascript:1"]) {
  cases.push({ name: `the URL colour ${bad}`, query: "homeColor=" + encodeURIComponent(bad), teams: null,
               look: NOBODY });
}

let failures = 0;
for (const c of cases) {
  const look = teamLookFor(c.query)("home", c.teams);
  const shown = [look.label, look.name, look.colour, look.textColour];
  if (JSON.stringify(shown) !== JSON.stringify(c.look)) {
    failures += 1;
    console.error(`${c.name}: ${JSON.stringify(shown)}, expected ${JSON.stringify(c.look)}`);
  }
}
// The away side reads its own member and its own URL parameters.
const away = teamLookFor("home=ARS&awayColor=%23004")("away",
                                                      { home: rovers, away: { name: "Southgate", short: "SGA" } });
if (JSON.stringify(away) !== JSON.stringify({ label: "SGA", name: "Southgate", colour: "#004", textColour: "#fff" })) {
  failures += 1;
  console.error(`the away side: ${JSON.stringify(away)}`);
}
console.log(`${cases.length + 1} looks checked, ${failures} wrong`);
process.exit(failures === 0 ? 0 : 1);
