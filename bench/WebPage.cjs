// Measures the browser build in headless Chromium: the download (each file raw and gzipped), the
// time from navigation to the first tappable board on fresh storage, and the frame time on the
// fullest shipped level at 1080x1920 (the desktop RenderFrame benchmark's size: a 360x640 view
// drawn at ratio 3) and on a 390x844 phone of ratio 3 as shipped (drawn at 2). Figures only.
//
// node bench/WebPage.cjs [SITE_DIR]   (playwright-core on NODE_PATH, as scripts/test-web.sh sets it)
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { root, serve, launch } = require('../tests/web/Browser.cjs');

const site = path.resolve(process.argv[2] || path.join(root, 'build-web', 'site'));
const LOADS = 5;
const SAMPLE_MS = 6000;

// The shipped level with the most stickmen, shelves and items over all its stages.
function fullestLevel() {
  let best = null;
  let most = -1;
  for (const name of fs.readdirSync(path.join(root, 'assets', 'Levels'))) {
    if (!name.endsWith('.json')) continue;
    const level = JSON.parse(fs.readFileSync(path.join(root, 'assets', 'Levels', name), 'utf8'));
    let count = 0;
    for (const stage of level.stages || []) {
      count += (stage.bottomList || []).length;
      for (const shelf of stage.topList || []) count += 1 + (shelf.items || []).length;
    }
    if (count > most) [best, most] = [name, count];
  }
  return { name: best, pieces: most };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const percentile = (values, p) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * p))];
const kb = (bytes) => `${(bytes / 1024).toFixed(0)} KB`;

// Opens the page and answers the consent dialog as soon as it shows; the time from navigation
// to the first tappable board.
async function openBoard(page, url) {
  await page.goto(url);
  const deadline = Date.now() + 60000;
  for (;;) {
    const ok = page.locator('dialog.shelf-alert[open] button', { hasText: /^OK$/ });
    if (await ok.count()) await ok.first().click();
    if (await page.evaluate(() => window.Module && Module.shelfMarks && Module.shelfMarks.playable)) break;
    if (Date.now() > deadline) throw new Error('no tappable board within 60 s');
    await page.waitForTimeout(10);
  }
  return page.evaluate(() => Module.shelfMarks.playable);
}

// On fresh storage, then on a reload (a returning player).
async function timeToBoard(browser, url) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  page.on('console', (m) => { if (m.type() === 'error') console.log('console error: ' + m.text()); });
  page.on('pageerror', (e) => console.log('page error: ' + e));
  const fresh = await openBoard(page, url);
  const again = await openBoard(page, url);
  await context.close();
  return [fresh, again];
}

async function frameTimes(browser, url, viewport, scale) {
  const context = await browser.newContext({ viewport, deviceScaleFactor: scale, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  await openBoard(page, url);
  await page.waitForTimeout(2000);  // past the opening tweens, every mesh and text uploaded
  await page.evaluate(() => { Module.shelfFrames.length = 0; });
  await page.waitForTimeout(SAMPLE_MS);
  const frames = await page.evaluate(() => Module.shelfFrames.slice(1));
  const pixels = await page.evaluate(() => Module.shelf.state().pixels);
  await context.close();
  const intervals = frames.map((f) => f[1]);
  const work = frames.map((f) => f[0]);
  return { pixels, frames: frames.length, interval: median(intervals), p95: percentile(intervals, 0.95), work: median(work) };
}

(async () => {
  const files = ['shelfcrew.html', 'shelfcrew.js', 'shelfcrew.wasm', 'shelfcrew.data'];
  let raw = 0;
  let gz = 0;
  console.log('| file | bytes | gzip -9 |\n|---|---|---|');
  for (const name of files) {
    const bytes = fs.readFileSync(path.join(site, name));
    const packed = zlib.gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length;
    gz += packed;
    console.log(`| ${name} | ${kb(bytes.length)} | ${kb(packed)} |`);
  }
  console.log(`| all | ${kb(raw)} | ${kb(gz)} |\n`);

  const server = await serve(site);
  const browser = await launch();
  try {
    const loads = [];
    for (let i = 0; i < LOADS; ++i) loads.push(await timeToBoard(browser, server.url));
    for (const [index, label] of [[0, 'fresh storage, consent answered at once'], [1, 'a reload']]) {
      const times = loads.map((pair) => pair[index]);
      console.log(`first tappable board after navigation, ${label}: median ${median(times).toFixed(0)} ms ` +
                  `(${times.map((v) => v.toFixed(0)).join(', ')})`);
    }
    const level = fullestLevel();
    const url = `${server.url}?level-file=${encodeURIComponent('assets/Levels/' + level.name)}`;
    for (const [viewport, scale, extra] of [[{ width: 360, height: 640 }, 3, '&pixel-ratio=3'],
                                            [{ width: 390, height: 844 }, 3, '']]) {
      const f = await frameTimes(browser, url + extra, viewport, scale);
      console.log(`${level.name} (${level.pieces} pieces) at ${f.pixels.join('x')}: ${f.frames} frames, ` +
                  `median ${f.interval.toFixed(1)} ms apart (95th percentile ${f.p95.toFixed(1)} ms), ` +
                  `median ${f.work.toFixed(1)} ms of WebAssembly work per frame`);
    }
  } finally {
    await browser.close();
    server.stop();
  }
})();
