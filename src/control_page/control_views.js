// The views the page switches between: the desk's buttons, the events, the shoot-out when the
// format has one, and the statistics. The one chosen last is kept on the device, so a spotter's phone opens on the
// events at once, where no tap can end a period.
"use strict";
const VIEW_STORE = "velmarch.controlView";
const VIEWS = ["desk", "events", "shootout", "statistics"];

let shootoutOffered = false;  // whether the format has a shoot-out, so its view can be chosen

// The view kept from before, or the desk's when none was chosen.
function keptView() {
  const kept = localStorage.getItem(VIEW_STORE);
  return VIEWS.includes(kept) ? kept : "desk";
}

// The view shown: the one kept, unless it is the shoot-out of a format without one.
function viewShown() {
  const kept = keptView();
  return kept === "shootout" && !shootoutOffered ? "desk" : kept;
}

// Shows the parts of the page that belong to the view shown and marks its button.
function showView() {
  const view = viewShown();
  for (const part of document.querySelectorAll("[data-views]")) {
    part.hidden = !part.dataset.views.split(" ").includes(view);
  }
  for (const button of document.querySelectorAll("[data-view]")) {
    button.setAttribute("aria-pressed", String(button.dataset.view === view));
  }
  document.body.dataset.view = view;
}

// Keeps a view chosen and shows it.
function chooseView(view) {
  localStorage.setItem(VIEW_STORE, view);
  showView();
  scrollTo(0, 0);
}

// Offers the shoot-out's view when the format has one; a kept choice of it returns with such a format.
function offerShootoutView(offered) {
  shootoutOffered = offered;
  $("view-shootout").hidden = !offered;
  showView();
}

// Binds the view buttons; they send nothing, so they work without a connection too.
function wireViews() {
  for (const button of document.querySelectorAll("[data-view]")) {
    button.addEventListener("click", () => chooseView(button.dataset.view));
  }
  showView();
}
