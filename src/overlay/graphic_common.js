// What the graphics pages beside the scorebug share, written into each page where it says
// "// @GRAPHIC_COMMON@" when the program is built: reading the match's texts and colours, and
// following a document with the delay the page's URL asks for.

const FALLBACK = { home: { name: "HOME", colour: "#c8102e" }, away: { name: "AWAY", colour: "#1d5fbf" } };
const COLOUR = /^#[0-9a-fA-F]{6}$/;
// The longest name the program keeps, in characters.
const LONGEST_TEXT = 40;
const POLL_MS = 500;
const LONGEST_DELAY_S = 60;
const $ = (id) => document.getElementById(id);

// A text of the match, cut to the longest the program keeps; "" for anything else.
function text(value) {
  return typeof value === "string" ? Array.from(value).slice(0, LONGEST_TEXT).join("") : "";
}

// Whether dark or light text reads better on a "#rrggbb" background.
function readableOn(colour) {
  const [r, g, b] = [1, 3, 5].map((i) => parseInt(colour.slice(i, i + 2), 16) / 255);
  return 0.2126 * r + 0.7152 * g + 0.0722 * b > 0.55 ? "#111" : "#fff";
}

// One side's name and colours from the document's teams: the name, else the short name, else the
// fallback; the match's text colour only with its own colour.
function side(teams, key) {
  const team = teams !== null && typeof teams === "object" && teams[key] !== null &&
               typeof teams[key] === "object" ? teams[key] : {};
  const ownColour = typeof team.colour === "string" && COLOUR.test(team.colour);
  const colour = ownColour ? team.colour : FALLBACK[key].colour;
  const ownText = ownColour && typeof team.textColour === "string" && COLOUR.test(team.textColour);
  return { name: text(team.name) || text(team.short) || FALLBACK[key].name, colour,
           textColour: ownText ? team.textColour : readableOn(colour) };
}

// delay=SECONDS from the URL, 0 to LONGEST_DELAY_S with up to three decimals; 0 for anything else.
function delayMs() {
  const value = (new URLSearchParams(window.location.search).get("delay") || "").trim();
  return /^[0-9]{1,6}(?:\.[0-9]{1,3})?$/.test(value) ? Math.min(Number(value), LONGEST_DELAY_S) * 1000 : 0;
}

// Fetches the document at path, shows it after the page's delay, and polls again once the reply is
// in, so a slow server never has more than one request waiting. Timers of one length fire in the
// order set: the replies show in the order they came, and at most delay / POLL_MS of them wait.
function follow(path, show) {
  const delay = delayMs();
  const poll = () => {
    fetch(path, { cache: "no-store" })
      .then((reply) => (reply.ok ? reply.json() : null))
      .then((doc) => {
        if (delay === 0) show(doc);
        else setTimeout(() => show(doc), delay);
      })
      .catch(() => {})
      .finally(() => setTimeout(poll, POLL_MS));
  };
  poll();
}
