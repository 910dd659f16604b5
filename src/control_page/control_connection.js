// The control page's link to the program: the key, the event stream that keeps the match shown, and
// the commands with their replies. The page's other scripts share these names.
"use strict";
const KEY_STORE = "velmarch.controlKey";
const STREAM_RETRY_MS = 2000;
// The server's heartbeat comes every second: two missed ones mean the connection is gone.
const SILENCE_LOST_MS = 2500;
// A stream silent this long is replaced by a new one, which gets through where a dead one never will.
const SILENCE_REOPEN_MS = 6000;
const CONFIRM_MS = 2000;
// How long after sending a command the server may still apply it, on the server's clock.
const DEADLINE_MS = 5000;
const ASK_KEY = "Enter the control key (the text in the key file).";
const REFUSED_KEY = "The key was refused. Enter the key from the key file.";
const NOT_CONFIRMED = "Not confirmed within 2 s: check the match before pressing again.";
const $ = (id) => document.getElementById(id);

let key = "";
let match = null;
let revision = -1;        // the revision of the match shown; -1 before the first
let source = null;
let lastHeard = 0;        // when the stream last said anything (performance.now())
let heartbeatSeen = false;
let clockOffset = 0;      // the server's clock minus this device's, from the last heartbeat
let live = false;
let overdue = 0;          // commands past CONFIRM_MS without an answer

// The key from the address's fragment (never sent to the server), else the one kept from before;
// the fragment is cleared at once so the key does not stay in the address bar or the history.
function takeKey() {
  const fragment = new URLSearchParams(location.hash.slice(1));
  const given = fragment.get("key");
  if (given) {
    localStorage.setItem(KEY_STORE, given);
    history.replaceState(null, "", location.pathname + location.search);
  }
  key = localStorage.getItem(KEY_STORE) || "";
}

// Shows the key form above the page with the reason it is needed.
function askForKey(reason) {
  $("key-reason").textContent = reason;
  $("key-form").hidden = false;
  $("key").focus();
}

// Puts a sentence in the message box, or empties it; the box keeps its size either way.
function showMessage(text) {
  $("message").textContent = text;
}

// The revision an ETag or an event id names ("12" or 12), or null where there is none.
function revisionOf(text) {
  const found = /^\s*(?:W\/)?"?(\d+)"?\s*$/.exec(text || "");
  return found ? Number(found[1]) : null;
}

// Shows a match unless the one shown is newer: replies and events can arrive out of order. Of two
// readings of one revision the later clock wins, so a slow reply never turns the clock back. Only
// /match.json brings the event list (withEvents); the stream brings it apart, and replies never do.
function take(snapshot, snapshotRevision, withEvents = false) {
  if (!snapshot || typeof snapshot !== "object") return;
  if (snapshotRevision !== null) {
    if (snapshotRevision < revision) return;
    if (snapshotRevision === revision && match && match.running && snapshot.running &&
        snapshot.elapsedMs < match.elapsedMs) return;
    revision = snapshotRevision;
  }
  if (withEvents) takeEventList(snapshot.events, snapshotRevision);
  show(snapshot);
}

// Reads the match and its events from the server and shows them if they are not older than shown.
async function reload() {
  try {
    const reply = await fetch("/match.json", { cache: "no-store" });
    if (reply.ok) take(await reply.json(), revisionOf(reply.headers.get("ETag")), true);
  } catch {
    // The stream's silence says it if the server is gone.
  }
}

// While a period runs the match is read again every second, so the minute shown stays current
// between events without the page computing the clock itself.
function refresh() {
  if (live && match && match.running && !document.hidden) reload();
}

// Live only while the stream is heard: the buttons work only then, so nothing is pressed blind.
function setLive(on) {
  live = on;
  $("status").textContent = on ? "Live" : (heartbeatSeen ? "Connection lost" : "Connecting…");
  $("status").classList.toggle("down", !on);
  document.body.classList.toggle("stale", !on && heartbeatSeen);
  enableButtons();
}

// Notes that the stream said something; after the first heartbeat that makes the page live again.
function heard() {
  lastHeard = performance.now();
  if (heartbeatSeen && !live) setLive(true);
}

// Follows the match over /events with the server's heartbeat, which also gives the server's clock,
// and the match's events: the whole list once a connection opens, then each change. The first match
// of each connection is taken whatever its revision: the program may have been started again and
// counts its revisions from zero.
function follow() {
  if (source) source.close();
  const stream = new EventSource("/events?heartbeat=1");
  source = stream;
  lastHeard = performance.now();
  let fresh = true;
  // Runs what an event of this stream says, unless a newer stream has replaced it.
  const on = (name, handle) => stream.addEventListener(name, (event) => {
    if (stream !== source) return;
    heard();
    handle(event);
  });
  stream.addEventListener("open", () => { fresh = true; });
  on("match", (event) => {
    if (fresh) forgetRevisions();
    fresh = false;
    take(parsed(event.data), revisionOf(event.lastEventId));
  });
  on("matchEvents", (event) => takeEventList(parsed(event.data), revisionOf(event.lastEventId)));
  on("matchEvent", (event) => takeEventChange(parsed(event.data), revisionOf(event.lastEventId), false));
  on("matchEventEdited", (event) => takeEventChange(parsed(event.data), revisionOf(event.lastEventId), false));
  on("matchEventDeleted", (event) => takeEventChange(parsed(event.data), revisionOf(event.lastEventId), true));
  on("heartbeat", (event) => {
    const serverTime = parsed(event.data)?.serverTime;
    if (Number.isFinite(serverTime)) clockOffset = serverTime - Date.now();
    heartbeatSeen = true;
    heard();
  });
  stream.onerror = () => {
    if (stream !== source) return;
    setLive(false);
    if (stream.readyState === EventSource.CLOSED) setTimeout(follow, STREAM_RETRY_MS);
  };
}

// A stream's data as JSON, or null where it is none.
function parsed(data) {
  try {
    return JSON.parse(data);
  } catch {
    return null;
  }
}

// Forgets the revisions shown, so that whatever a new connection brings is taken.
function forgetRevisions() {
  revision = -1;
  eventsRevision = -1;
}

// Notices a stream gone silent (a network that holds packets gives no error) and replaces it.
function watch() {
  const now = performance.now();
  if (live && now - lastHeard > SILENCE_LOST_MS) setLive(false);
  if (now - lastHeard > SILENCE_REOPEN_MS) follow();
}

// Sends one command with the key, the revision shown and a deadline on the server's clock; the
// reply is the match after it. An answer slower than CONFIRM_MS is announced as not confirmed.
// Resolves with whether the command was applied.
async function send(target, body) {
  if (!key) {
    askForKey(ASK_KEY);
    return false;
  }
  if (!live) {
    showMessage("Connection lost: nothing was sent.");
    return false;
  }
  const headers = {
    "Authorization": "Bearer " + key,
    "Content-Type": "application/json",
    "Velmarch-Deadline": String(Math.round(Date.now() + clockOffset + DEADLINE_MS)),
  };
  if (revision >= 0) headers["If-Match"] = '"' + revision + '"';
  let late = false;
  const timer = setTimeout(() => {
    late = true;
    ++overdue;
    showMessage(NOT_CONFIRMED);
  }, CONFIRM_MS);
  let reply = null;
  try {
    reply = await fetch("/control/" + target, {
      method: "POST", headers, body: JSON.stringify(body), cache: "no-store", credentials: "omit",
    });
  } catch {
    // No answer at all: whether the command arrived is unknown, so it stays not confirmed.
  }
  clearTimeout(timer);
  if (late) --overdue;
  if (!reply) {
    showMessage(NOT_CONFIRMED);
    return false;
  }
  answered(target, reply, await reply.json().catch(() => ({})));
  return reply.ok;
}

// Shows what a command's reply says: the match after it, without its events, which the stream
// brings.
function answered(target, reply, answer) {
  if (reply.ok) {
    if (overdue === 0) showMessage("");
    if (target === "additional") additionalEdited = false;
    take(answer, revisionOf(reply.headers.get("ETag")));
  } else if (reply.status === 401) {
    showMessage("Wrong key: nothing was changed.");
    askForKey(REFUSED_KEY);
  } else if (reply.status === 412) {
    // Someone changed the match since it was shown here: show the new match instead.
    showMessage(answer.error || "The match has changed; nothing was changed.");
    additionalEdited = false;
    reload();
  } else {
    showMessage(answer.error || ("The program answered " + reply.status + "."));
  }
}

// Asks the server whether a key is right: "right" (and the match is shown), "wrong" or "unknown".
async function checkKey(candidate) {
  try {
    const reply = await fetch("/control/check", {
      method: "POST", headers: { "Authorization": "Bearer " + candidate }, cache: "no-store", credentials: "omit",
    });
    if (reply.status === 401) return "wrong";
    if (!reply.ok) return "unknown";
    take(await reply.json().catch(() => null), revisionOf(reply.headers.get("ETag")));
    return "right";
  } catch {
    return "unknown";
  }
}

// Checks the kept key as the page opens, so a wrong one is found before the first goal.
async function checkKeptKey() {
  if (!key) {
    askForKey(ASK_KEY);
  } else if (await checkKey(key) === "wrong") {
    showMessage("Wrong key: enter the key from the key file.");
    askForKey(REFUSED_KEY);
  } else {
    loadSquads();
  }
}

// Takes the typed key once the server accepts it (or cannot be asked); a refused key is not kept.
async function useKey(event) {
  event.preventDefault();
  const candidate = $("key").value.trim();
  if (!candidate) return;
  $("key-save").disabled = true;
  const verdict = await checkKey(candidate);
  $("key-save").disabled = false;
  if (verdict === "wrong") {
    askForKey("That key was refused too. Enter the key from the key file.");
    return;
  }
  key = candidate;
  localStorage.setItem(KEY_STORE, key);
  $("key").value = "";
  $("key-form").hidden = true;
  loadSquads();
  showMessage(verdict === "right" ? "" : "The key could not be checked: the program cannot be reached.");
}
