// What the phone-layout test and benchmark share: opening the game on a page and reading its
// layout (the top bar, the shelves, the board, the buttons, the stickmen) in CSS pixels.
'use strict';

const { serve, launch } = require('./Browser.cjs');

const TIMEOUT_MS = 60000;

async function until(page, what, test, timeoutMs = TIMEOUT_MS) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await page.waitForTimeout(50);
  }
}

/// Opens `url`, answers the consent dialog "OK" if it shows, and waits for a settled, tappable board.
async function openBoard(page, url) {
  await page.goto(url);
  await until(page, 'the board', async () => {
    const ok = page.locator('dialog.shelf-alert[open] button', { hasText: /^OK$/ });
    if (await ok.count()) await ok.first().click();
    return page.evaluate(() => {
      if (!(window.Module && Module.shelf && Module.shelfStorage && Module.shelfStorage.ready)) return false;
      const s = Module.shelf.state();
      return s.playable && s.settled;
    });
  });
}

/// The layout in CSS pixels with y growing downwards, as the page measures, from the game's
/// drawable pixels (origin bottom-left).
async function layout(page) {
  return page.evaluate(() => {
    const s = Module.shelf.state();
    const r = document.getElementById('canvas').getBoundingClientRect();
    const scale = r.width / s.pixels[0];
    const rect = (px) => ({ left: r.left + px[0] * scale, top: r.top + (s.pixels[1] - px[1] - px[3]) * scale,
                            width: px[2] * scale, height: px[3] * scale });
    const front = s.stickmen.filter((m) => m.y === 0 && m.page).sort((a, b) => a.x - b.x);
    let spacing = Infinity;
    for (let i = 1; i < front.length; ++i) {
      if (front[i].x !== front[i - 1].x + 1) continue;
      spacing = Math.min(spacing, Math.hypot(front[i].page[0] - front[i - 1].page[0], front[i].page[1] - front[i - 1].page[1]));
    }
    const topBar = r.top + (s.pixels[1] - s.layout.topBarBottom) * scale;
    const shelves = rect(s.layout.shelves);
    return {
      height: r.height,
      canvas: { left: r.left, top: r.top, width: r.width, height: r.height },
      safeArea: rect(s.safeArea),
      topBar,
      shelves,
      board: rect(s.layout.board),
      skyAbove: (shelves.top - topBar) / r.height,
      frontSpacing: spacing,
      buttons: s.layout.buttons.map((b) => ({ name: b.name, ...rect(b.rect) })),
      timeScale: s.state.timeScale,
    };
  });
}

/// Serves `site`, starts the browser and runs `checks(url, browser)`; a failure, or anything in
/// `problems` (console errors), is printed under `label` and ends the process with code 1.
function runChecks(site, label, problems, checks) {
  (async () => {
    const server = await serve(site);
    const browser = await launch();
    try {
      await checks(server.url, browser);
      if (problems.length) throw new Error(problems.join('\n'));
    } finally {
      await browser.close();
      server.stop();
    }
  })().then(() => console.log(`${label}: passed`), (error) => {
    console.error(`${label}: FAILED: ${error.stack || error}`);
    process.exit(1);
  });
}

module.exports = { until, openBoard, layout, runChecks };
