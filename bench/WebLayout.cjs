// Measures the phone layout of the browser build in headless Chromium with touch, on a 390x844
// phone (ratio 3) and a 360x800 one (ratio 2), over every shipped level: the sky between the top
// bar and the shelves (share of the screen's height), the space under the board, the distance
// between neighbouring front-row stickmen and the smallest button, in CSS px. Figures only.
//
// node bench/WebLayout.cjs [SITE_DIR]   (playwright-core on NODE_PATH, as scripts/test-web.sh sets it)
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const { root, serve, launch } = require('../tests/web/Browser.cjs');
const { openBoard, layout } = require('../tests/web/Phone.cjs');

const site = path.resolve(process.argv[2] || path.join(root, 'build-web', 'site'));
const PHONES = [
  { name: '390x844 at ratio 3', viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 },
  { name: '360x800 at ratio 2', viewport: { width: 360, height: 800 }, deviceScaleFactor: 2 },
];

function shippedLevels() {
  return fs.readdirSync(path.join(root, 'assets', 'Levels'))
    .map((name) => /^Level (\d+)\.json$/.exec(name))
    .filter(Boolean)
    .map((m) => Number(m[1]))
    .sort((a, b) => a - b);
}

const worst = (rows, key, pick) => rows.reduce((best, row) => (pick(row[key], best[key]) ? row : best));

(async () => {
  const server = await serve(site);
  const browser = await launch();
  try {
    console.log('| phone | most sky above the shelves | most space under the board | closest front-row stickmen | smallest button |');
    console.log('|---|---|---|---|---|');
    for (const phone of PHONES) {
      const context = await browser.newContext({ viewport: phone.viewport, deviceScaleFactor: phone.deviceScaleFactor,
                                                 hasTouch: true, isMobile: true });
      const page = await context.newPage();
      const rows = [];
      for (const n of shippedLevels()) {
        await openBoard(page, `${server.url}?level-file=${encodeURIComponent(`assets/Levels/Level ${n}.json`)}`);
        await page.waitForTimeout(300);  // past the pop-ins
        const l = await layout(page);
        const under = (l.safeArea.top + l.safeArea.height - l.board.top - l.board.height) / l.height;
        const button = Math.min(...l.buttons.map((b) => Math.min(b.width, b.height)));
        rows.push({ n, sky: l.skyAbove, under, spacing: l.frontSpacing, button });
      }
      await context.close();
      const sky = worst(rows, 'sky', (a, b) => a > b);
      const under = worst(rows, 'under', (a, b) => a > b);
      const spacing = worst(rows, 'spacing', (a, b) => a < b);
      const button = worst(rows, 'button', (a, b) => a < b);
      console.log(`| ${phone.name} | ${(sky.sky * 100).toFixed(1)} % (level ${sky.n}) | ` +
                  `${(under.under * 100).toFixed(1)} % (level ${under.n}) | ${spacing.spacing.toFixed(1)} px (level ${spacing.n}) | ` +
                  `${button.button.toFixed(1)} px (level ${button.n}) |`);
    }
  } finally {
    await browser.close();
    server.stop();
  }
})();
