// What the page's functions need of a browser, for running them in node: a clock and timers moved
// on by hand, and elements that only keep what is set on them.
"use strict";

// Time from 0 ms with performance.now, setTimeout and clearTimeout over it; advanceTo runs every
// timer due on the way, each at its own instant.
function fakeTime() {
  let now = 0;
  let nextId = 1;
  const timers = new Map();
  const setTimeout = (fn, ms) => {
    timers.set(nextId, { at: now + Math.max(0, ms || 0), fn });
    return nextId++;
  };
  const clearTimeout = (id) => timers.delete(id);
  const advanceTo = (to) => {
    for (;;) {
      let next = null;
      for (const [id, timer] of timers) {
        if (timer.at <= to && (next === null || timer.at < next.at)) next = { id, ...timer };
      }
      if (next === null) break;
      timers.delete(next.id);
      now = next.at;
      next.fn();
    }
    now = to;
  };
  return { performance: { now: () => now }, setTimeout, clearTimeout, advanceTo, now: () => now };
}

// document.getElementById over elements made on first use.
function fakeElements() {
  const elements = new Map();
  return (id) => {
    if (!elements.has(id)) {
      elements.set(id, { hidden: false, textContent: "", dataset: {}, style: {}, animate() {}, replaceChildren() {} });
    }
    return elements.get(id);
  };
}

module.exports = { fakeTime, fakeElements };
