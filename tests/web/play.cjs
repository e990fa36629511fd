// The browser test: headless Chromium opens the served web build in phone viewports with touch,
// plays level 1 by tapping stickmen where the game projects them, continues, reloads and finds
// level 2, checks the save file's bytes against the desktop's, a damaged stored save (the backup
// played, then with the backup damaged too a new record) and preferences file, a screenshot's
// pixels, the safe area and its changes without a resize, rotation, that the page neither scrolls
// nor zooms, that a hidden or unfocused page pauses the game, that a second tab of the game waits
// without writing while the first is open, that Chromium reads the web app manifest without
// errors, that a reload without a network plays on from the level reached, that persistent storage
// is asked for after the first win, that a new version reaches the next launch, that the server
// sends compressed and cached files as it should, and that on a slow network a loading bar fills
// before the board and the sounds follow it. Any
// console error or uncaught exception fails it.
//
// node tests/web/play.cjs SITE_DIR [--game PATH_TO_DESKTOP_SHELFCREW]
// (playwright-core on NODE_PATH; scripts/test-web.sh sets everything up.)
'use strict';

const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const zlib = require('node:zlib');
const os = require('node:os');
const path = require('node:path');
const { root, serve, launch } = require('./Browser.cjs');

const args = process.argv.slice(2);
const site = path.resolve(args[0] || path.join(root, 'build-web', 'site'));
const gameIndex = args.indexOf('--game');
const desktopGame = gameIndex >= 0 ? path.resolve(args[gameIndex + 1]) : null;

const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 };
const SMALL_PHONE = { viewport: { width: 360, height: 800 }, deviceScaleFactor: 2 };
const TIMEOUT_MS = 60000;

const problems = [];
let dialogsAnswered = 0;

function log(text) {
  console.log('web: ' + text);
}

function watch(page, label) {
  page.consoleLines = [];
  page.on('console', (message) => {
    page.consoleLines.push(message.text());
    if (message.type() === 'error') problems.push(`${label}: console error: ${message.text()}`);
  });
  page.on('pageerror', (error) => problems.push(`${label}: uncaught: ${error.stack || error}`));
}

// Each state line holds the log lines, sounds and haptics since the previous one; the page keeps
// them all since it opened.
async function state(page) {
  const s = await page.evaluate(() => window.Module.shelf.state());
  if (s.state) {
    page.seen = page.seen || { log: [], sounds: [], haptics: [] };
    for (const kind of ['log', 'sounds', 'haptics']) page.seen[kind].push(...s.state[kind]);
  }
  return s;
}

async function until(page, what, test, timeoutMs = TIMEOUT_MS) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (problems.length) throw new Error(`while waiting for ${what}: ${problems.join('\n')}`);
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await page.waitForTimeout(50);
  }
}

// The privacy consent dialog (an HTML dialog in the browser) is answered "OK" when it shows.
async function answerDialog(page) {
  const button = page.locator('dialog.shelf-alert[open] button', { hasText: /^OK$/ });
  if ((await button.count()) === 0) return false;
  const box = await button.first().boundingBox();
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  dialogsAnswered++;
  log('answered the dialog "OK"');
  return true;
}

async function openGame(page, url) {
  const started = Date.now();
  page.seen = { log: [], sounds: [], haptics: [] };
  await page.goto(url);
  await until(page, 'the board', async () => {
    if (await page.evaluate(() => !(window.Module && Module.shelfStorage && Module.shelfStorage.ready))) return false;
    await answerDialog(page);
    const s = await state(page);
    return s.playable && s.settled ? s : false;
  });
  const marks = await page.evaluate(() => Module.shelfMarks);
  return { readyMs: marks.playable, waitedMs: Date.now() - started };
}

async function serviceWorkerActive(page) {
  await page.evaluate(() => navigator.serviceWorker.ready.then((registration) => new Promise((resolve) => {
    const worker = registration.active;
    if (worker.state === 'activated') resolve();
    else worker.addEventListener('statechange', () => { if (worker.state === 'activated') resolve(); });
  })));
}

async function tap(page, point) {
  assert.ok(point, 'a point to tap');
  await page.touchscreen.tap(point[0], point[1]);
}

// Taps a front stickman and waits until it has left the grid and everything has settled.
async function tapFrontStickman(page, taps) {
  const before = await state(page);
  const front = before.stickmen.filter((m) => m.y === 0 && m.page);
  assert.ok(front.length > 0, 'a front stickman to tap');
  const target = front[0];
  await tap(page, target.page);
  taps.push([target.x, target.y]);
  await until(page, `stickman (${target.x}, ${target.y}) to walk off`, async () => {
    const s = await state(page);
    return s.state.grid.length < before.state.grid.length;
  });
  await until(page, 'the board to settle', async () => (await state(page)).settled);
  return target;
}

async function storedFile(page, name) {
  return page.evaluate((file) => {
    const at = Module.shelfStorage.path + '/' + file;
    return Module.FS.analyzePath(at).exists ? Array.from(Module.FS.readFile(at)) : null;
  }, name);
}

async function storageWrites(page) {
  return page.evaluate(() => (Module.shelfStorage.busy ? -1 : Module.shelfStorage.writes));
}

function hue(r, g, b) {
  const max = Math.max(r, g, b), min = Math.min(r, g, b);
  if (max === min) return { hue: 0, saturation: 0 };
  const d = max - min;
  let h = max === r ? (g - b) / d + (g < b ? 6 : 0) : max === g ? (b - r) / d + 2 : (r - g) / d + 4;
  return { hue: h * 60, saturation: d / max };
}

// Reads the pixel at page point `at` from a real screenshot of the page, decoding the PNG in the page.
async function screenshotPixel(page, at) {
  const png = await page.screenshot();
  return page.evaluate(async ({ data, x, y }) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const scale = image.width / window.innerWidth;
    return Array.from(context.getImageData(Math.round(x * scale), Math.round(y * scale), 1, 1).data);
  }, { data: png.toString('base64'), x: at[0], y: at[1] });
}

function stickmanColours() {
  const settings = JSON.parse(fs.readFileSync(path.join(root, 'assets', 'GameSettings.json'), 'utf8'));
  const colours = {};
  for (const entry of settings.colorDatas) colours[entry.color] = entry.stickman;
  return colours;
}

function desktopSaveAfter(taps, consentAnswered) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'shelfcrew-web-'));
  const script = path.join(folder, 'play.txt');
  const lines = consentAnswered ? ['set privacyPolicyAccepted true'] : [];
  for (const [x, y] of taps) lines.push(`tap ${x} ${y}`, 'settle');
  lines.push('settle', 'quit');
  fs.writeFileSync(script, lines.join('\n') + '\n');
  execFileSync(desktopGame, ['--headless', '--assets', path.join(root, 'assets'), '--data-dir', folder,
                             '--script', script], { stdio: ['ignore', 'ignore', 'pipe'] });
  const bytes = Array.from(fs.readFileSync(path.join(folder, 'save.data')));
  fs.rmSync(folder, { recursive: true, force: true });
  return bytes;
}

async function playLevelOneThenReload(browser, url) {
  const context = await browser.newContext({ ...PHONE, hasTouch: true, isMobile: true });
  await context.addInitScript(() => {
    window.__vibrations = [];
    if (navigator.vibrate) {
      const vibrate = navigator.vibrate.bind(navigator);
      navigator.vibrate = (pattern) => { window.__vibrations.push(pattern); return vibrate(pattern); };
    }
  });
  const page = await context.newPage();
  watch(page, 'phone 390x844');

  const first = await openGame(page, url);
  log(`first tappable board ${Math.round(first.readyMs)} ms after navigation (fresh storage)`);
  let s = await state(page);
  const consentAnswered = dialogsAnswered > 0;
  assert.equal(s.state.levelNumber, 1, 'a fresh page starts at level 1');
  // Device pixel ratio 3 draws at 2 (the page's cap), over the whole viewport.
  assert.deepEqual(s.pixels, [390 * 2, 844 * 2], 'the canvas has two pixels per CSS pixel across the viewport');
  const rect = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return [r.left, r.top, r.width, r.height];
  });
  assert.deepEqual(rect, [0, 0, 390, 844], 'the canvas fills the viewport');
  assert.deepEqual(s.safeArea, [0, 0, 780, 1688], 'no notch, no insets');

  // The pixel under a stickman has its authored colour's hue.
  const colours = stickmanColours();
  for (const m of s.stickmen) {
    const cell = s.state.grid.find((g) => g.x === m.x && g.y === m.y);
    const [r, g, b] = await screenshotPixel(page, m.page);
    const seen = hue(r, g, b);
    const hex = colours[cell.color];
    const want = hue(parseInt(hex.slice(1, 3), 16), parseInt(hex.slice(3, 5), 16), parseInt(hex.slice(5, 7), 16));
    const off = Math.min(Math.abs(seen.hue - want.hue), 360 - Math.abs(seen.hue - want.hue));
    assert.ok(off < 25 && seen.saturation > 0.3,
              `the screenshot shows a ${cell.color} stickman at (${m.x}, ${m.y}): rgb(${r}, ${g}, ${b})`);
  }
  log('the screenshot shows each stickman in its colour where the game projects it');

  const taps = [];
  await tapFrontStickman(page, taps);
  const audio = await page.evaluate(() => {
    const context = window.Module.SDL2 && Module.SDL2.audioContext;
    return context ? context.state : 'none';
  });
  assert.equal(audio, 'running', 'sound plays after the first touch');
  assert.ok(page.seen.sounds.includes('tap'), `the tap sounded: ${page.seen.sounds}`);
  const music = (await state(page)).state.music;
  assert.ok(music && /^music_\d$/.test(music.loop) && music.gain > 0, `the music plays: ${JSON.stringify(music)}`);
  while (!(await state(page)).state.panels.includes('win')) {
    if ((await state(page)).stickmen.length === 0) {
      await until(page, 'the win panel', async () => (await state(page)).state.panels.includes('win'));
      break;
    }
    await tapFrontStickman(page, taps);
  }
  log(`level 1 won by ${taps.length} taps: ${taps.map((t) => `(${t[0]}, ${t[1]})`).join(' ')}`);
  const vibrations = await page.evaluate(() => window.__vibrations);
  assert.ok(page.seen.haptics.length > 0 && vibrations.length > 0,
            `haptics (${page.seen.haptics}) reach navigator.vibrate (${JSON.stringify(vibrations)})`);

  await until(page, 'the save to reach browser storage', async () => (await storageWrites(page)) >= 1);
  const saved = await storedFile(page, 'save.data');
  assert.ok(saved, 'save.data is in browser storage');
  if (desktopGame) {
    assert.deepEqual(saved, desktopSaveAfter(taps, consentAnswered), 'save.data has the desktop\'s bytes');
    log(`save.data: ${saved.length} bytes, the same as the desktop's after the same taps`);
  }
  const analytics = Buffer.from(await storedFile(page, 'analytics.jsonl')).toString('utf8');
  assert.match(analytics, /"event":"game_started","level":1/);
  assert.match(analytics, /"event":"game_finished","complete":true/);

  const cont = await until(page, 'the CONTINUE button', async () => {
    const s = await state(page);
    return s.settled && (await page.evaluate(() => Module.shelf.uiPoint('btn_continue')));
  });
  await tap(page, cont);
  await until(page, 'level 2', async () => {
    const s = await state(page);
    return s.playable && s.state.levelNumber === 2;
  });
  log('CONTINUE leads to level 2');

  await until(page, 'the answer to the persistent storage request', async () =>
    page.consoleLines.some((line) => /^Storage: (persistent|not persistent)/.test(line)));
  log(`after the first win: "${page.consoleLines.find((line) => /^Storage: /.test(line))}"`);

  const cdp = await context.newCDPSession(page);
  const manifest = await cdp.send('Page.getAppManifest');
  assert.deepEqual(manifest.errors, [], 'Chromium reads the manifest without errors');
  const parsed = JSON.parse(manifest.data);
  assert.equal(parsed.display, 'standalone');
  assert.deepEqual(parsed.icons.map((icon) => `${icon.sizes} ${icon.purpose}`).sort(),
                   ['192x192 any', '512x512 any', '512x512 maskable']);
  log(`the manifest reads without errors: "${parsed.name}", ${parsed.display}, ${parsed.orientation}, ` +
      `${parsed.icons.length} icons`);

  // Kept by the service worker, the game plays on from the level reached without a network.
  await serviceWorkerActive(page);
  await context.setOffline(true);
  const again = await openGame(page, url);
  s = await state(page);
  assert.equal(s.state.levelNumber, 2, 'a reload offline continues at the level reached');
  assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null), 'the service worker serves the page');
  await until(page, 'the sounds from the service worker', () => page.evaluate(() => Module.shelfSoundsArrived === true));
  log(`after a reload offline: level ${s.state.levelNumber}, board tappable ${Math.round(again.readyMs)} ms after ` +
      'navigation, the sounds in too');
  await context.setOffline(false);
  const frames = await page.evaluate(() => Module.shelfFrames.slice(10));
  const intervals = frames.map((f) => f[1]).filter((v) => v > 0).sort((a, b) => a - b);
  log(`frames: median ${intervals[Math.floor(intervals.length / 2)].toFixed(1)} ms apart (level 2, no assertion)`);

  // The backup and the checksum file came back from browser storage with the save.
  assert.ok(await storedFile(page, 'save.data.bak'), 'save.data.bak is in browser storage');
  assert.ok(await storedFile(page, 'save.data.sum'), 'save.data.sum is in browser storage');

  // A damaged stored save is set aside as on the desktop and the earlier save from the backup
  // played; a damaged preferences file gives the default preferences.
  const plant = async (files) => {
    const writes = await storageWrites(page);
    await page.evaluate((names) => {
      for (const name of names) Module.FS.writeFile(Module.shelfStorage.path + '/' + name, 'not a save');
      Module.FS.writeFile(Module.shelfStorage.path + '/preferences.json', '{"sound": "off"}');
      Module.shelfStorage.sync();
    }, files);
    await until(page, 'the damaged file to be stored', async () => (await storageWrites(page)) > writes);
    await openGame(page, url);
    return state(page);
  };
  s = await plant(['save.data']);
  assert.equal(s.state.levelNumber, 2, 'a damaged save gives way to the backup');
  assert.ok(page.seen.log.some((line) => line.level === 'warning' &&
                               /does not match its checksum.*kept as save\.data\.corrupt, playing with the earlier save from save\.data\.bak/.test(line.text)),
            'the damaged save is reported');
  await until(page, 'the set-aside file to be stored', async () => (await storageWrites(page)) >= 1);
  assert.deepEqual(await storedFile(page, 'save.data.corrupt'), Array.from(Buffer.from('not a save')),
                   'the damaged file is kept as save.data.corrupt');
  assert.deepEqual(await storedFile(page, 'save.data'), await storedFile(page, 'save.data.bak'),
                   'the backup takes the damaged file\'s place');
  log('a damaged save.data is kept as save.data.corrupt and the earlier save from save.data.bak played');

  // With the backup damaged too, play starts afresh.
  s = await plant(['save.data', 'save.data.bak']);
  assert.equal(s.state.levelNumber, 1, 'a damaged save without a usable backup starts a new record');
  assert.ok(page.seen.log.some((line) => line.level === 'warning' && /could not be read/.test(line.text)),
            'the damaged save is reported');
  await until(page, 'the set-aside file to be stored', async () => (await storageWrites(page)) >= 1);
  assert.deepEqual(await storedFile(page, 'save.data.corrupt.1'), Array.from(Buffer.from('not a save')),
                   'the damaged file is kept as save.data.corrupt.1');
  assert.deepEqual(s.state.preferences, { sound: true, haptics: true, colorBlindMode: false },
                   'a damaged preferences file gives the defaults');
  assert.ok(page.seen.log.some((line) => line.level === 'warning' &&
                               /preferences\.json: sound: expected true or false.*kept as preferences\.json\.corrupt/.test(line.text)),
            'the damaged preferences file is reported');
  assert.deepEqual(await storedFile(page, 'preferences.json.corrupt.1'), Array.from(Buffer.from('{"sound": "off"}')),
                   'the damaged preferences file is kept under its own number');
  assert.equal(await storedFile(page, 'preferences.json'), null, 'nothing is written over it');
  log('with save.data.bak damaged too, save.data is kept as save.data.corrupt.1 and level 1 starts; ' +
      'a damaged preferences.json is kept aside and the default preferences used');
  await context.close();
  return first.readyMs;
}

async function touchAndRotate(browser, url) {
  const context = await browser.newContext({ ...SMALL_PHONE, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  watch(page, 'phone 360x800');
  await openGame(page, url);
  const taps = [];
  await tapFrontStickman(page, taps);

  // A notch and a home bar, as the browser reports a phone's safe-area insets, keep the layout clear
  // of them. They change without a resize, even keeping their sum (the phone turned upside down),
  // and the game follows.
  const cdp = await context.newCDPSession(page);
  const insets = async (top, bottom, what) => {
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top, bottom, left: 0, right: 0 } });
    const clear = JSON.stringify([0, bottom * 2, 720, (800 - top - bottom) * 2]);
    await until(page, what, async () => JSON.stringify((await state(page)).safeArea) === clear);
  };
  await insets(47, 34, 'the safe area to leave the notch clear');
  await insets(34, 47, 'the safe area to follow the notch to the other end');
  await insets(0, 0, 'the safe area to take the whole screen again');

  // A swipe and a pinch move nothing: no scrolling, no zoom, no selected text.
  await cdp.send('Input.synthesizeScrollGesture', { x: 180, y: 600, yDistance: -300, gestureSourceType: 'touch' });
  await cdp.send('Input.synthesizePinchGesture', { x: 180, y: 400, scaleFactor: 2, gestureSourceType: 'touch' });
  const page0 = await page.evaluate(() => ({
    scroll: [window.scrollX, window.scrollY],
    scale: window.visualViewport.scale,
    selection: String(window.getSelection()),
  }));
  assert.deepEqual(page0, { scroll: [0, 0], scale: 1, selection: '' }, 'the page does not scroll or zoom');

  // Turned sideways, the phone shows the card asking for it upright (tests/web/layout.cjs checks
  // it); turned back, the canvas follows and taps still land where they touch.
  await page.setViewportSize({ width: 800, height: 360 });
  await until(page, 'the card for a phone held sideways', () => page.locator('#turn-phone').isVisible());
  await page.setViewportSize(SMALL_PHONE.viewport);
  await until(page, 'the canvas to follow the rotation back', async () => {
    const s = await state(page);
    return s.pixels[0] === 720 && s.pixels[1] === 1600 && s.settled && s.state.timeScale === 1;
  });
  await tapFrontStickman(page, taps);
  log('360x800: taps land, the layout keeps clear of a notch and follows it without a resize, the page stays put ' +
      'under a swipe and a pinch, and turned sideways and back the canvas follows');
  await context.close();
}

// Hidden, blurred or being left, the page pauses the game at once (a hidden page gets no frames to
// notice it in) and resumes when it is back.
async function pausesWhileAway(page) {
  const timeScale = async () => (await state(page)).state.timeScale;
  assert.equal(await timeScale(), 1, 'the game runs');
  const ways = [
    ['hidden', () => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
      document.dispatchEvent(new Event('visibilitychange'));
    }, () => {
      delete document.hidden;
      delete document.visibilityState;
      document.dispatchEvent(new Event('visibilitychange'));
    }],
    ['without focus', () => window.dispatchEvent(new FocusEvent('blur')),
     () => window.dispatchEvent(new FocusEvent('focus'))],
    ['left', () => window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: true })),
     () => window.dispatchEvent(new PageTransitionEvent('pageshow', { persisted: true }))],
  ];
  // The state is read in the same task as the event, before any frame could run.
  const after = async (event) => {
    const s = await page.evaluate(`(${event})(), Module.shelf.state()`);
    page.seen.log.push(...s.state.log);
    return s.state.timeScale;
  };
  for (const [what, away, back] of ways) {
    assert.equal(await after(away), 0, `a page ${what} pauses the game at once`);
    await page.waitForTimeout(200);
    assert.equal(await timeScale(), 0, `a page ${what} stays paused`);
    assert.equal(await after(back), 1, `the game resumes when the page is no longer ${what}`);
  }
  assert.equal(page.seen.log.filter((line) => /^SA: paused/.test(line.text)).length, ways.length,
               'each pause is logged');
  log('a hidden page, one without focus and one being left pause the game at once; it resumes when back');
}

// Tabs of one site share its storage: the second tab says the game is open in another, neither
// loads nor writes, and starts from what the first stored once that one closes.
async function oneTabAtATime(browser, url) {
  const context = await browser.newContext({ ...PHONE, hasTouch: true, isMobile: true });
  const first = await context.newPage();
  watch(first, 'first tab');
  await openGame(first, url);
  await pausesWhileAway(first);
  const taps = [];
  await tapFrontStickman(first, taps);
  await until(first, 'the first tab to store its progress', async () => (await storageWrites(first)) >= 1);

  const second = await context.newPage();
  watch(second, 'second tab');
  second.seen = { log: [], sounds: [], haptics: [] };
  await second.goto(url);
  const notice = second.locator('#elsewhere');
  await until(second, 'the second tab to say where the game is', () => notice.isVisible());
  assert.match(await notice.innerText(), /already open in another tab/);
  const idle = () => second.evaluate(() => ({
    loaded: Module.shelfStorage.ready,
    writes: Module.shelfStorage.writes,
    booted: Module.shelf.state().state !== null,
  }));
  assert.deepEqual(await idle(), { loaded: false, writes: 0, booted: false }, 'the second tab waits');
  // Only the tab in front gets frames.
  await first.bringToFront();
  await tapFrontStickman(first, taps);
  assert.deepEqual(await idle(), { loaded: false, writes: 0, booted: false }, 'the second tab still waits');

  await first.close();
  await second.bringToFront();
  const opened = await until(second, 'the second tab to start after the first closed', async () => {
    if ((await second.locator('dialog.shelf-alert[open]').count()) > 0) return 'dialog';
    const s = await state(second);
    return s.playable && s.settled ? 'board' : false;
  });
  assert.equal(opened, 'board', 'the consent the first tab stored is read, not asked again');
  assert.equal(await notice.isVisible(), false, 'the notice is gone');
  log('a second tab says the game is open in another, writes nothing, and starts once that one closes');
  await context.close();

  // Served over plain http to another machine (a phone on the network) the page has no Web Locks:
  // the game plays, with a warning.
  const plain = await browser.newContext({ ...PHONE, hasTouch: true, isMobile: true });
  await plain.addInitScript(() => { delete Navigator.prototype.locks; });
  const page = await plain.newPage();
  watch(page, 'page without locks');
  const warnings = [];
  page.on('console', (message) => { if (message.type() === 'warning') warnings.push(message.text()); });
  await openGame(page, url);
  assert.ok(warnings.some((text) => /one tab at a time/.test(text)),
            `a page without locks warns that it cannot keep tabs apart: ${warnings}`);
  log('without Web Locks the game plays and warns');
  await plain.close();
}

// On a slow network the page's own loading screen shows from its first paint, its bar filling as
// the program and the first pack arrive; the board comes before the sounds, which follow.
async function loadsInStages(browser, url) {
  const context = await browser.newContext({ ...PHONE, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  watch(page, 'slow network');
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.emulateNetworkConditions', {
    offline: false, latency: 40, downloadThroughput: 4e6 / 8, uploadThroughput: 1e6 / 8,
  });
  await page.goto(url, { waitUntil: 'commit' });
  const seen = [];
  let board = null;
  await until(page, 'the board after the loading screen', async () => {
    const now = await page.evaluate(() => ({
      shown: Boolean(document.getElementById('loading')) && !document.getElementById('loading').hidden,
      percent: Number(document.getElementById('loading') && document.getElementById('loading').getAttribute('aria-valuenow')),
      playable: Boolean(window.Module && Module.shelfMarks && Module.shelfMarks.playable),
      sounds: Boolean(window.Module && Module.shelfSoundsArrived),
    }));
    if (now.shown) seen.push(now.percent);
    if (now.playable && !board) board = now;
    await answerDialog(page);
    return board !== null;
  });
  assert.ok(seen.length > 0 && seen[0] < 100, `the loading screen shows before the program is in: ${seen}`);
  assert.ok(seen.some((p) => p > 0 && p < 100), `its bar moves through the download: ${seen}`);
  assert.deepEqual(seen, [...seen].sort((a, b) => a - b), 'the bar never goes back');
  assert.ok(!board.shown, 'the loading screen is gone when the board is tappable');
  await until(page, 'the sounds after the board', () => page.evaluate(() => Module.shelfSoundsArrived === true));
  // Both in the page's clock: when the sounds' request began and when the board became tappable.
  const order = await page.evaluate(() => ({
    sounds: performance.getEntriesByType('resource').find((e) => /shelfcrew-sounds\./.test(e.name)).startTime,
    core: performance.getEntriesByType('resource').find((e) => /shelfcrew-core\./.test(e.name)).startTime,
    board: Module.shelfMarks.playable,
  }));
  assert.ok(order.core < order.board && order.sounds >= order.board,
            `the first pack comes before the board, the sounds after it: ${JSON.stringify(order)}`);
  log(`on a 4 Mbps network the loading bar went ${seen[0]}% .. ${seen[seen.length - 1]}% before the board; ` +
      'the sounds arrived after it');
  await context.close();
}

// The server sends the copy the browser accepts, hashed files cached for good, the page revalidated.
async function servesCompressedAndCached(url) {
  const page = await fetch(url, { headers: { 'Accept-Encoding': 'br, gzip' } });
  const text = await page.text();
  assert.equal(page.headers.get('content-encoding'), 'br');
  assert.equal(page.headers.get('cache-control'), 'no-cache', 'the page is revalidated');
  assert.equal(page.headers.get('vary'), 'Accept-Encoding');
  const wasm = new URL(JSON.parse(text.match(/const build = (\{.*?\});/)[1]).files['shelfcrew.wasm'], url);
  const cases = [['br, gzip', 'br'], ['gzip', 'gzip'], ['identity', null]];
  for (const [accept, coding] of cases) {
    const response = await fetch(wasm, { method: 'HEAD', headers: { 'Accept-Encoding': accept } });
    assert.equal(response.headers.get('content-encoding'), coding, `Accept-Encoding: ${accept}`);
    assert.match(response.headers.get('cache-control'), /immutable/, 'a hashed file is cached for good');
  }
  const again = await fetch(url, { headers: { 'If-None-Match': page.headers.get('etag'), 'Accept-Encoding': 'br' } });
  assert.equal(again.status, 304, 'an unchanged page is not sent again');
  const copy = await fetch(new URL(wasm.pathname + '.br', url));
  assert.equal(copy.status, 404, 'compressed copies are not served by their own names');
  log('the server sends Brotli or gzip as accepted, hashed files immutable, the page revalidated (304 when unchanged)');
}

// A new version on the server: the page and the service worker name another version (the files
// they load stay), with their compressed copies, as scripts/web-site.py writes them.
function deployNewVersion(folder) {
  const pagePath = path.join(folder, 'shelfcrew.html');
  const old = fs.readFileSync(pagePath, 'utf8').match(/"version": "([0-9a-f]+)"/)[1];
  const next = [...old].reverse().join('');
  for (const name of ['shelfcrew.html', 'sw.js']) {
    const file = path.join(folder, name);
    const text = fs.readFileSync(file, 'utf8');
    assert.ok(text.includes(old), `${name} names version ${old}`);
    const bytes = Buffer.from(text.split(old).join(next));
    fs.writeFileSync(file, bytes);
    fs.writeFileSync(file + '.gz', zlib.gzipSync(bytes));
    fs.writeFileSync(file + '.br', zlib.brotliCompressSync(bytes));
  }
  return { old, next };
}

// A version published while the game is played is fetched in the background and used from the
// next launch on: the launch that finds it keeps playing the version it started with.
async function updatesAtTheNextLaunch(browser) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'shelfcrew-web-site-'));
  fs.cpSync(site, folder, { recursive: true });
  const server = await serve(folder);
  const context = await browser.newContext({ ...PHONE, hasTouch: true, isMobile: true });
  try {
    const page = await context.newPage();
    watch(page, 'update');
    await openGame(page, server.url);
    await serviceWorkerActive(page);
    const version = () => page.evaluate(() => Module.shelfBuild.version);
    const { old, next } = deployNewVersion(folder);
    assert.equal(await version(), old);
    // This launch finds the new version and keeps it waiting while it plays the old one.
    await openGame(page, server.url);
    assert.equal(await version(), old, 'the launch that finds the new version plays the one it started with');
    await until(page, 'the new version to be fetched in the background', () => page.evaluate(
      (want) => navigator.serviceWorker.getRegistration().then(async (r) =>
        (await caches.has('shelfcrew-' + want)) && r.active && r.active.state === 'activated' && !r.installing && !r.waiting),
      next));
    const taps = [];
    await tapFrontStickman(page, taps);
    assert.equal(await version(), old, 'nothing changes in the middle of a level');
    await openGame(page, server.url);
    assert.equal(await version(), next, 'the next launch runs the new version');
    const s = await state(page);
    assert.ok(s.playable, 'the new version plays');
    log(`version ${old} kept playing while ${next} arrived in the background; the next launch runs ${next}`);
  } finally {
    await context.close();
    server.stop();
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

(async () => {
  const server = await serve(site);
  const browser = await launch();
  let failed = null;
  try {
    await servesCompressedAndCached(server.url);
    await playLevelOneThenReload(browser, server.url);
    await touchAndRotate(browser, server.url);
    await oneTabAtATime(browser, server.url);
    await updatesAtTheNextLaunch(browser);
    await loadsInStages(browser, server.url);
    if (problems.length) throw new Error(problems.join('\n'));
  } catch (error) {
    failed = error;
  } finally {
    await browser.close();
    server.stop();
  }
  if (failed) {
    console.error('web: FAILED: ' + (failed.stack || failed));
    process.exit(1);
  }
  log('passed');
})();
