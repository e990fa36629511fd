// Measures the browser build in headless Chromium with touch: the download (each file as built,
// Brotli and gzip, and what the browser fetched for the first board), the time from navigation to
// the first tappable board cold (no cache, fresh storage) unthrottled, on a fast phone network and
// on the usual mobile test profile (Chromium's own network and CPU throttling), a second visit
// offline from the service worker, the frame time on the fullest shipped level, and the tab's
// resident memory over a whole level of it beside a blank WebGL2 page's. Figures only.
//
// node bench/WebPage.cjs [SITE_DIR [DESKTOP_SHELFCREW]]   (playwright-core on NODE_PATH, as
// scripts/test-web.sh sets it; the desktop program writes the save that opens the level)
'use strict';

const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { chromium } = require('playwright-core');
const { root, serve, launch, launchOptions } = require('../tests/web/Browser.cjs');

const site = path.resolve(process.argv[2] || path.join(root, 'build-web', 'site'));
const desktopGame = path.resolve(process.argv[3] || path.join(root, 'build', 'app', 'shelfcrew'));
const LOADS = 3;
const SAMPLE_MS = 6000;
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
// Throughputs in bytes per second, latency the round trip in milliseconds.
const PROFILES = [
  { name: 'unthrottled', network: null, cpu: 1 },
  { name: '9 Mbps / 85 ms', network: { latency: 85, down: 9e6 / 8, up: 9e6 / 8 }, cpu: 1 },
  { name: 'mobile: 150 ms, 1.6 Mbps down / 750 kbps up, CPU x4',
    network: { latency: 150, down: 1.6e6 / 8, up: 750e3 / 8 }, cpu: 4 },
];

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
  return { name: best, number: Number(best.match(/\d+/)[0]), pieces: most };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const percentile = (values, p) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * p))];
const kb = (bytes) => `${(bytes / 1024).toFixed(0)} KB`;
const seconds = (ms) => `${(ms / 1000).toFixed(2)} s`;

// Answers the consent dialog as soon as it shows; the time from navigation to the first tappable board.
async function waitForBoard(page) {
  const deadline = Date.now() + 120000;
  for (;;) {
    const ok = page.locator('dialog.shelf-alert[open] button', { hasText: /^OK$/ });
    if (await ok.count()) await ok.first().click();
    if (await page.evaluate(() => window.Module && Module.shelfMarks && Module.shelfMarks.playable)) break;
    if (Date.now() > deadline) throw new Error('no tappable board within 120 s');
    await page.waitForTimeout(10);
  }
  return page.evaluate(() => Module.shelfMarks.playable);
}

function watch(page) {
  page.on('console', (m) => { if (m.type() === 'error') console.log('console error: ' + m.text()); });
  page.on('pageerror', (e) => console.log('page error: ' + e));
}

// A cold first visit under a profile: the board's time and the bytes fetched over the wire until then.
async function coldVisit(browser, url, profile) {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  watch(page);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  let wire = 0;
  cdp.on('Network.loadingFinished', (e) => { wire += e.encodedDataLength; });
  if (profile.network) {
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false, latency: profile.network.latency,
      downloadThroughput: profile.network.down, uploadThroughput: profile.network.up,
    });
  }
  if (profile.cpu > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: profile.cpu });
  await page.goto(url);
  const board = await waitForBoard(page);
  const bytes = wire;
  return { board, bytes, context, page };
}

// After a first visit: the service worker keeps the build; a second visit without a network.
async function offlineVisit(context, page, url) {
  await page.evaluate(() => navigator.serviceWorker.ready.then((r) => new Promise((resolve) => {
    const worker = r.active;
    if (worker.state === 'activated') resolve();
    else worker.addEventListener('statechange', () => { if (worker.state === 'activated') resolve(); });
  })));
  await context.setOffline(true);
  await page.goto(url);
  return waitForBoard(page);
}

async function frameTimes(browser, url, viewport, scale) {
  const context = await browser.newContext({ viewport, deviceScaleFactor: scale, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  await page.goto(url);
  await waitForBoard(page);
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

// --- Resident memory: the renderer process of a browser holding one page ---

function processes() {
  const all = [];
  for (const pid of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(pid)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      const cmdline = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0').join(' ');
      all.push({ pid: Number(pid), ppid, cmdline });
    } catch (e) { /* gone meanwhile */ }
  }
  return all;
}

function residentKb(pid) {
  try {
    const match = fs.readFileSync(`/proc/${pid}/status`, 'utf8').match(/VmRSS:\s+(\d+) kB/);
    return match ? Number(match[1]) : 0;
  } catch (e) {
    return 0;
  }
}

// The renderer processes below the browser started with `profile` as its data folder.
function renderers(profile) {
  const all = processes();
  const browser = all.find((p) => p.cmdline.includes(`--user-data-dir=${profile}`) && !p.cmdline.includes('--type='));
  if (!browser) return [];
  const below = new Set([browser.pid]);
  let grew = true;
  while (grew) {
    grew = false;
    for (const p of all) if (!below.has(p.pid) && below.has(p.ppid)) { below.add(p.pid); grew = true; }
  }
  return all.filter((p) => below.has(p.pid) && p.cmdline.includes('--type=renderer')).map((p) => p.pid);
}

// Peak resident memory of the page's renderer process (the tab) while `during` runs, sampled every
// 100 ms.
async function peakResident(open, during) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'shelfcrew-bench-'));
  const context = await chromium.launchPersistentContext(profile, { ...launchOptions(), ...PHONE });
  let peak = 0;
  let sampling = true;
  const sampler = (async () => {
    while (sampling) {
      // The page's renderer is the biggest; a spare one may idle beside it.
      for (const pid of renderers(profile)) peak = Math.max(peak, residentKb(pid));
      await new Promise((r) => setTimeout(r, 100));
    }
  })();
  try {
    const page = context.pages()[0] || await context.newPage();
    watch(page);
    await open(page);
    await during(page);
  } finally {
    sampling = false;
    await sampler;
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  return peak;
}

// The save file of a player about to play level `number` (consent given), written by the desktop
// program's driver.
function saveAt(number) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'shelfcrew-bench-save-'));
  const script = path.join(folder, 'set.txt');
  fs.writeFileSync(script, `set privacyPolicyAccepted true\nset level ${number - 1}\nsettle\nquit\n`);
  execFileSync(desktopGame, ['--headless', '--assets', path.join(root, 'assets'), '--data-dir', folder, '--script', script],
               { stdio: ['ignore', 'ignore', 'pipe'] });
  const bytes = Array.from(fs.readFileSync(path.join(folder, 'save.data')));
  fs.rmSync(folder, { recursive: true, force: true });
  return bytes;
}

// Opens the game with that save in its browser storage: the page stores it, then reloads into it.
async function openAtLevel(page, url, number) {
  await page.goto(url);
  await waitForBoard(page);
  const bytes = saveAt(number);
  await page.evaluate((data) => new Promise((resolve) => {
    const writes = Module.shelfStorage.writes;
    Module.FS.writeFile(Module.shelfStorage.path + '/save.data', new Uint8Array(data));
    Module.shelfStorage.sync();
    const check = () => (!Module.shelfStorage.busy && Module.shelfStorage.writes > writes ? resolve() : setTimeout(check, 20));
    check();
  }), bytes);
  await page.goto(url);
  await waitForBoard(page);
  const level = await page.evaluate(() => Module.shelf.state().state.levelNumber);
  if (level !== number) throw new Error(`the stored save opened level ${level}, not ${number}`);
}

// Plays the level by its winning script (tests/levels), tapping where the game projects each stickman.
async function playLevel(page, number) {
  const script = fs.readFileSync(path.join(root, 'tests', 'levels', `level_${number}.txt`), 'utf8');
  const taps = script.split('\n').map((l) => l.match(/^tap (\d+) (\d+)/)).filter(Boolean).map((m) => [Number(m[1]), Number(m[2])]);
  const state = () => page.evaluate(() => Module.shelf.state());
  const until = async (test, what) => {
    const deadline = Date.now() + 30000;
    for (let s = await state(); ; s = await state()) {
      if (test(s)) return s;
      if (Date.now() > deadline) throw new Error('timed out waiting for ' + what);
      await page.waitForTimeout(30);
    }
  };
  for (const [x, y] of taps) {
    const s = await until((t) => t.settled, 'the board to settle');
    const man = s.stickmen.find((m) => m.x === x && m.y === y && m.page);
    if (!man) throw new Error(`no stickman at (${x}, ${y}) to tap`);
    const grid = JSON.stringify(s.state.grid);
    await page.touchscreen.tap(man.page[0], man.page[1]);
    await until((t) => JSON.stringify(t.state.grid) !== grid, `the tap at (${x}, ${y}) to land`);
  }
  await until((t) => t.state.panels.includes('win'), 'the win');
}

(async () => {
  const names = fs.readdirSync(site).filter((n) => !/\.(br|gz)$/.test(n)).sort();
  let raw = 0;
  let br = 0;
  let gz = 0;
  console.log('| file | bytes | Brotli | gzip |\n|---|---|---|---|');
  for (const name of names) {
    const size = (suffix) => fs.statSync(path.join(site, name + suffix)).size;
    raw += size('');
    br += size('.br');
    gz += size('.gz');
    console.log(`| ${name} | ${kb(size(''))} | ${kb(size('.br'))} | ${kb(size('.gz'))} |`);
  }
  console.log(`| all | ${kb(raw)} | ${kb(br)} | ${kb(gz)} |\n`);

  const server = await serve(site);
  const browser = await launch();
  const level = fullestLevel();
  try {
    for (const profile of PROFILES) {
      const boards = [];
      let bytes = 0;
      let offline = null;
      for (let i = 0; i < LOADS; ++i) {
        const visit = await coldVisit(browser, server.url, profile);
        boards.push(visit.board);
        bytes = visit.bytes;
        if (i === 0 && profile.cpu === 1 && !profile.network) offline = await offlineVisit(visit.context, visit.page, server.url);
        await visit.context.close();
      }
      console.log(`cold first tappable board, ${profile.name}: median ${seconds(median(boards))} ` +
                  `(${boards.map((v) => seconds(v)).join(', ')}), ${kb(bytes)} over the wire until then`);
      if (offline !== null) console.log(`second visit offline, from the service worker: ${seconds(offline)}`);
    }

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
  }

  // A blank page drawing one cleared WebGL2 frame a display frame, for as long as the level takes.
  let levelMs = 0;
  const heap = {};
  const wasmMb = (page) => page.evaluate(() => Module.HEAP8.length / 1048576);
  const game = await peakResident(async (page) => {
    await openAtLevel(page, server.url, level.number);
    heap.board = await wasmMb(page);
  }, async (page) => {
    const started = Date.now();
    await playLevel(page, level.number);
    levelMs = Date.now() - started;
    heap.won = await wasmMb(page);
  });
  const blank = await peakResident(async (page) => {
    await page.setContent('<canvas id="c" style="width:100vw;height:100vh"></canvas><script>' +
      'const c = document.getElementById("c"); c.width = innerWidth * 2; c.height = innerHeight * 2;' +
      'const gl = c.getContext("webgl2"); (function f() { gl.clearColor(0.17, 0.21, 0.33, 1);' +
      'gl.clear(gl.COLOR_BUFFER_BIT); requestAnimationFrame(f); })();</script>');
  }, (page) => page.waitForTimeout(Math.max(levelMs, 5000)));
  console.log(`tab resident memory, peak over a whole level of ${level.name} (${seconds(levelMs)}, won by its script): ` +
              `${(game / 1024).toFixed(0)} MB; a blank WebGL2 page at the same size: ${(blank / 1024).toFixed(0)} MB; ` +
              `WebAssembly memory ${heap.board} MB at the first board, ${heap.won} MB when won`);
  server.stop();
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
