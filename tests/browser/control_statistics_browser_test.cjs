// Drives the control page's statistics view in headless Chromium against the real operator logic:
// on an upright phone every counter's buttons are in sight without scrolling, under the teams'
// names; each tap of +1 or −1 is one command; −1 is offered only above 0; a counter Companion
// sets shows at once, and what leaves a counter's range, an unknown counter or team is a 400. Exits 77 (skipped) where Chromium or playwright-core is missing.
// VELMARCH_CONTROL_STATISTICS_SCREENSHOT names a PNG file to save the view to.
"use strict";
const { chromiumOrSkip, launch, startFixture, stopFixture, expectText, run } = require("./browser_support.cjs");
const {
  KEY, command, until, matchOf, matchOnceItHolds, openPhone, expectEnabled, expectNoViolations,
} = require("./control_support.cjs");

const [fixturePath, browserPath = "/usr/bin/chromium"] = process.argv.slice(2);
const chromium = chromiumOrSkip(browserPath);
const UPRIGHT = { width: 390, height: 844 };
const COUNTERS = ["shots", "shotsOnTarget", "corners", "fouls", "offsides", "saves"];

// Fails unless every statistic button is within the viewport with the page unscrolled.
async function expectAllInSight(page) {
  const out = await page.locator("[data-statistic]").evaluateAll((buttons) => buttons.filter((button) => {
    const box = button.getBoundingClientRect();
    return !(box.width > 0 && box.height > 0 && box.top >= 0 && box.bottom <= innerHeight && scrollY === 0);
  }).map((button) => button.id));
  const count = await page.locator("[data-statistic]").count();
  if (count !== COUNTERS.length * 4 || out.length !== 0) throw new Error(`${count} buttons, out of sight: ${out}`);
}

async function main() {
  const { fixture, ports } = startFixture(fixturePath, [KEY]);
  const { first: port } = await ports;
  const browser = await launch(chromium, browserPath);
  try {
    await command(port, "teams", { home: { name: "Northfield Rovers" }, away: { name: "Southbank United" } });
    const page = await openPhone(browser, port, { viewport: UPRIGHT, view: "statistics" });
    await expectText(page, "#statistics-name-1", "Northfield Rovers");
    await expectText(page, "#statistics-name-2", "Southbank United");
    await expectAllInSight(page);
    // Nothing counted yet: every −1 waits, every +1 is there.
    await expectEnabled(page, COUNTERS.map((name) => `#${name}2-minus`), false);
    await expectEnabled(page, COUNTERS.map((name) => `#${name}1-plus`), true);

    // Each tap is one command: three corners counted, one taken back.
    for (let corners = 1; corners <= 3; ++corners) {
      await page.tap("#corners1-plus");
      await matchOnceItHolds(port, (m) => m.statistics.home.corners === corners, `${corners} home corners`);
      await expectText(page, "#corners1", String(corners));
    }
    await page.tap("#corners1-minus");
    await matchOnceItHolds(port, (m) => m.statistics.home.corners === 2, "a corner taken back");
    await expectText(page, "#corners1", "2");
    const { statistics } = await matchOf(port);
    if (statistics.away.corners !== 0 || statistics.home.shots !== 0) {
      throw new Error(`a tap moved another counter: ${JSON.stringify(statistics)}`);
    }

    // What Companion sets shows at once and offers its −1.
    if (await command(port, "statistic", { team: 2, name: "fouls", set: 12 }) !== 200) throw new Error("a set was refused");
    // The usual refusals, each a 400 that changes nothing.
    for (const refused of [{ team: 2, name: "fouls", add: 988 }, { team: 2, name: "goals", add: 1 },
                           { team: 3, name: "fouls", add: 1 }, { team: 2, name: "fouls", set: -1 }]) {
      const status = await command(port, "statistic", refused);
      if (status !== 400) throw new Error(`${JSON.stringify(refused)} was answered ${status}`);
    }
    if ((await matchOf(port)).statistics.away.fouls !== 12) throw new Error("a refused command changed the fouls");
    await expectText(page, "#fouls2", "12");
    await expectEnabled(page, ["#fouls2-minus"], true);
    await page.tap("#fouls2-minus");
    await matchOnceItHolds(port, (m) => m.statistics.away.fouls === 11, "a foul taken back");
    await until(async () => (await page.locator("#fouls2").textContent()) === "11", "the page to show 11 fouls");
    const file = process.env.VELMARCH_CONTROL_STATISTICS_SCREENSHOT;
    if (file) await page.screenshot({ path: file });
    await page.context().close();
    expectNoViolations();
  } finally {
    await browser.close();
  }
  await stopFixture(fixture);
  console.log("control page statistics: every button in sight, one command a tap, −1 only above 0: passed");
}

run(main);
