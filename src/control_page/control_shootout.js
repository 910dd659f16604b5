// The shoot-out panel: the standing, the coin toss before the first kick, each team's kicks as
// marks that a tap corrects, and the buttons that record a kick or take it back.
"use strict";
// The program keeps at most this many kicks a team, so no more marks are ever made.
const MOST_KICKS = 50;

// The match's shoot-out with its kicks checked, or null when it has not begun.
function shootoutOf(snapshot) {
  const shootout = snapshot.shootout;
  if (!shootout || !Array.isArray(shootout.kicks1) || !Array.isArray(shootout.kicks2)) return null;
  return shootout;
}

// Whether the match is in its shoot-out now, so kicks may be recorded.
function inShootout() {
  return penaltiesPeriod !== 0 && match !== null && match.running && match.period === penaltiesPeriod;
}

// Shows a team's kicks as a row of marks, the latest at the right end; each mark is a button that
// offers to turn that kick into the other outcome.
function showKicks(row, team, kicks) {
  const first = Math.max(0, kicks.length - MOST_KICKS);
  row.replaceChildren(...kicks.slice(first).map((kick, index) => {
    const scored = kick === "scored";
    const mark = element("button", "mark " + (scored ? "scored" : "missed"), scored ? "●" : "✕");
    mark.id = "kick" + team + "-" + (first + index + 1);
    mark.dataset.number = String(first + index + 1);
    mark.dataset.outcome = scored ? "scored" : "missed";
    mark.setAttribute("aria-label", "Kick " + mark.dataset.number + ": " + mark.dataset.outcome + ". Tap to correct.");
    return mark;
  }));
  row.scrollLeft = row.scrollWidth;
}

// The line under the standing: who won, who kicks next, or that either team may kick first.
function shootoutLine(shootout) {
  if (!shootout) return "Start Penalties to record the kicks.";
  if (shootout.decided) return teamName(shootout.winner) + " wins the shoot-out.";
  if (!inShootout()) return "";
  const kicks = shootout.kicks1.length + shootout.kicks2.length;
  if (kicks === 0 && shootout.first !== 1 && shootout.first !== 2) return "First kick: either team";
  return "Next kick: " + teamName(shootout.next);
}

// Writes the shoot-out's standing, whose kick is next or who won, the coin toss while no kick is
// taken, and each team's kicks.
function showShootout(shootout) {
  showKicks($("kicks1"), 1, shootout ? shootout.kicks1 : []);
  showKicks($("kicks2"), 2, shootout ? shootout.kicks2 : []);
  $("shootout-standing").textContent = "Pens " + (shootout ? Number(shootout.goals1) + "-" + Number(shootout.goals2) : "0-0");
  $("shootout-next").textContent = shootoutLine(shootout);
  const untouched = !shootout || shootout.kicks1.length + shootout.kicks2.length === 0;
  $("shootout-toss").hidden = !untouched;
  for (const button of document.querySelectorAll("[data-first]")) {
    button.setAttribute("aria-pressed", String(shootout !== null && shootout.first === Number(button.dataset.first)));
  }
}

// Turns a recorded kick into the other outcome once the question is answered yes.
function correctKick(team, mark) {
  const outcome = mark.dataset.outcome === "scored" ? "missed" : "scored";
  const number = Number(mark.dataset.number);
  if (confirm("Change kick " + number + " of " + teamName(team) + " to " + outcome + " ?")) {
    send("shootout", { team, number, kick: outcome });
  }
}

// Binds the kick, undo and coin-toss buttons, and the marks, which are made again with each match.
function wireShootout() {
  for (const button of document.querySelectorAll("[data-kick]")) {
    button.addEventListener("click", () => send("shootout", { team: Number(button.dataset.team), kick: button.dataset.kick }));
  }
  $("kick-undo").addEventListener("click", () => send("shootout", { undo: true }));
  for (const button of document.querySelectorAll("[data-first]")) {
    button.addEventListener("click", () => send("shootout", { first: Number(button.dataset.first) }));
  }
  for (const row of document.querySelectorAll(".kicks")) {
    row.addEventListener("click", (event) => {
      const mark = event.target.closest(".mark");
      if (mark && !mark.disabled) correctKick(Number(row.dataset.team), mark);
    });
  }
}
