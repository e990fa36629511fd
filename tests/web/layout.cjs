// The phone layout in headless Chromium with touch: on a 390x844 phone (ratio 3) and a 360x800
// one (ratio 2) the board fills the space under the top bar (little sky above the shelves, the
// whole board on the screen), front-row stickmen stand 44 CSS px apart and every button is at
// least 44x44; safe-area insets that change mid-level (no resize) move the top bar, the lesson
// and its button and the board clear of the notch and the home bar; a phone turned sideways shows
// the "turn your phone" card with the game paused and resumes when turned back, while a tablet
// turned and a desktop window keep the portrait column. Any console error fails it.
//
// node tests/web/layout.cjs SITE_DIR [--shots DIR]   (playwright-core on NODE_PATH)
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { root } = require('./Browser.cjs');
const { until, openBoard, layout, runChecks } = require('./Phone.cjs');

const args = process.argv.slice(2);
const site = path.resolve(args[0] || path.join(root, 'build-web', 'site'));
const shotsIndex = args.indexOf('--shots');
const shots = shotsIndex >= 0 ? path.resolve(args[shotsIndex + 1]) : null;

const PHONES = [
  { name: '390x844', viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 },
  { name: '360x800', viewport: { width: 360, height: 800 }, deviceScaleFactor: 2 },
];
// The first level, the fullest (six columns) and one with five rows of stickmen.
const LEVELS = [1, 20, 15];
const FINGER = 44;
const MOST_SKY = 0.15;

const problems = [];
const log = (text) => console.log('web layout: ' + text);
const levelUrl = (base, n) => `${base}?level-file=${encodeURIComponent(`assets/Levels/Level ${n}.json`)}`;

async function phonePage(browser, phone, options = {}) {
  const context = await browser.newContext({ viewport: phone.viewport, deviceScaleFactor: phone.deviceScaleFactor,
                                             hasTouch: true, isMobile: true, ...options });
  const page = await context.newPage();
  page.on('console', (m) => { if (m.type() === 'error') problems.push(`${phone.name}: console error: ${m.text()}`); });
  page.on('pageerror', (e) => problems.push(`${phone.name}: uncaught: ${e.stack || e}`));
  return { context, page };
}

async function shot(page, name) {
  if (!shots) return;
  fs.mkdirSync(shots, { recursive: true });
  await page.screenshot({ path: path.join(shots, name + '.png') });
}

function checkButtons(l, where) {
  for (const b of l.buttons) {
    assert.ok(b.width >= FINGER - 0.01 && b.height >= FINGER - 0.01,
              `${where}: ${b.name} is ${b.width.toFixed(1)}x${b.height.toFixed(1)} CSS px`);
  }
}

async function boardFillsThePhone(browser, base, phone) {
  const { context, page } = await phonePage(browser, phone);
  for (const n of LEVELS) {
    await openBoard(page, levelUrl(base, n));
    await page.waitForTimeout(500);  // past the pop-ins
    const l = await layout(page);
    const where = `${phone.name} level ${n}`;
    assert.ok(l.skyAbove <= MOST_SKY, `${where}: ${(l.skyAbove * 100).toFixed(1)} % sky above the shelves`);
    assert.ok(l.board.top >= l.topBar - 1, `${where}: the board reaches under the top bar`);
    assert.ok(l.board.top + l.board.height <= l.height + 1, `${where}: the board leaves the screen at the bottom`);
    assert.ok(l.board.left >= -1 && l.board.left + l.board.width <= l.canvas.width + 1, `${where}: the board is cut at a side`);
    assert.ok(l.frontSpacing >= FINGER, `${where}: front-row stickmen ${l.frontSpacing.toFixed(1)} CSS px apart`);
    assert.ok(l.buttons.some((b) => b.name === 'btn_close'), `${where}: the lesson's GOT IT shows`);
    checkButtons(l, where);
    await shot(page, `${phone.name}_level${n}`);
    log(`${where}: ${(l.skyAbove * 100).toFixed(1)} % sky above the shelves, front-row stickmen ` +
        `${l.frontSpacing.toFixed(1)} CSS px apart, smallest button ` +
        `${Math.min(...l.buttons.map((b) => Math.min(b.width, b.height))).toFixed(1)} CSS px`);
  }
  // The settings screen's switches and buttons.
  await page.touchscreen.tap(...(await page.evaluate(() => Module.shelf.uiPoint('btn_close'))));
  await page.touchscreen.tap(...(await page.evaluate(() => Module.shelf.uiPoint('btn_settings'))));
  const settings = await until(page, 'the settings screen', async () => {
    const l = await layout(page);
    return l.buttons.some((b) => b.name === 'btn_sound') ? l : false;
  });
  await page.waitForTimeout(500);
  checkButtons(await layout(page), `${phone.name} settings`);
  await shot(page, `${phone.name}_settings`);
  log(`${phone.name} settings: ${settings.buttons.map((b) => `${b.name} ${b.width.toFixed(0)}x${b.height.toFixed(0)}`).join(', ')}`);
  // The level map from the bar's levels button, on a fresh board (a tap on a button over a stickman
  // logs the board's "CAN'T CLICK - UI!", which this test counts as an error).
  await openBoard(page, levelUrl(base, 1));
  await page.touchscreen.tap(...(await page.evaluate(() => Module.shelf.uiPoint('btn_close'))));
  await page.touchscreen.tap(...(await page.evaluate(() => Module.shelf.uiPoint('btn_levels'))));
  const map = await until(page, 'the level map', async () => {
    const l = await layout(page);
    return l.buttons.some((b) => b.name === 'btn_level_1') ? l : false;
  });
  checkButtons(map, `${phone.name} level map`);
  await shot(page, `${phone.name}_level_map`);
  log(`${phone.name} level map: ${map.buttons.filter((b) => /^btn_level_[0-9]+$/.test(b.name)).length} level button(s), ` +
      `smallest button ${Math.min(...map.buttons.map((b) => Math.min(b.width, b.height))).toFixed(1)} CSS px`);
  await context.close();
}

// Insets set through the DevTools protocol with no resize: the notch, then the phone turned
// upside down (the same sum), then none.
async function insetsFollowMidLevel(browser, base) {
  const phone = PHONES[1];
  const { context, page } = await phonePage(browser, phone);
  await openBoard(page, levelUrl(base, 20));
  const cdp = await context.newCDPSession(page);
  for (const [top, bottom, what] of [[47, 34, 'notch at the top'], [34, 47, 'notch at the bottom'], [0, 0, 'none']]) {
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top, bottom, left: 0, right: 0 } });
    const l = await until(page, `the layout to follow the insets (${what})`, async () => {
      const l = await layout(page);
      const settled = Math.abs(l.safeArea.top - top) < 0.6 && Math.abs(l.height - l.safeArea.top - l.safeArea.height - bottom) < 0.6;
      const gear = l.buttons.find((b) => b.name === 'btn_settings');
      return settled && gear && gear.top >= top - 0.6 && gear.top <= top + 30 ? l : false;
    });
    const close = l.buttons.find((b) => b.name === 'btn_close');
    assert.ok(close.top + close.height <= phone.viewport.height - bottom + 0.6, `${what}: GOT IT under the home bar`);
    assert.ok(l.board.top >= l.topBar - 1, `${what}: the board reaches under the top bar`);
    assert.ok(l.board.top + l.board.height <= phone.viewport.height - bottom + 1, `${what}: the board under the home bar`);
    if (top === 47) await shot(page, 'insets_notch');
    log(`insets ${top}/${bottom} (${what}): the settings button's top at ${(l.buttons.find((b) => b.name === 'btn_settings').top).toFixed(1)}, ` +
        `GOT IT ends ${(phone.viewport.height - close.top - close.height).toFixed(1)} CSS px above the bottom, board from ` +
        `${l.board.top.toFixed(1)} to ${(l.board.top + l.board.height).toFixed(1)}`);
  }
  await context.close();
}

const card = (page) => page.locator('#turn-phone');
const timeScale = (page) => page.evaluate(() => Module.shelf.state().state.timeScale);

async function sidewaysPhoneWaits(browser, base) {
  const phone = PHONES[1];
  const { context, page } = await phonePage(browser, phone);
  await openBoard(page, levelUrl(base, 1));
  await page.touchscreen.tap(...(await page.evaluate(() => Module.shelf.uiPoint('btn_close'))));
  assert.equal(await card(page).isVisible(), false, 'no card on a phone held upright');
  assert.equal(await timeScale(page), 1);
  await page.setViewportSize({ width: 800, height: 360 });
  await until(page, 'the card', () => card(page).isVisible());
  assert.match(await card(page).innerText(), /Turn your phone upright/);
  assert.equal(await timeScale(page), 0, 'the game pauses while the phone is sideways');
  const paused = await page.evaluate(() => Module.shelf.state().state.time);
  await page.waitForTimeout(400);
  assert.equal(await page.evaluate(() => Module.shelf.state().state.time), paused, 'no game time passes');
  await shot(page, 'sideways_card');
  await page.setViewportSize(phone.viewport);
  await until(page, 'the card to go', async () => !(await card(page).isVisible()));
  await until(page, 'the game to resume', async () => (await timeScale(page)) === 1);
  // The board is tappable again where the game projects it, once the canvas and the camera have
  // followed the turn: the points read right after it may still be the sideways frame's.
  const frontPoint = async () => {
    const s = await page.evaluate(() => Module.shelf.state());
    return { s, front: s.stickmen.find((m) => m.y === 0 && m.page) };
  };
  let settledAt = null;
  await until(page, 'the board to follow the turn', async () => {
    const { front } = await frontPoint();
    const inside = front && front.page[0] > 0 && front.page[0] < phone.viewport.width &&
                   front.page[1] > 0 && front.page[1] < phone.viewport.height;
    const key = inside ? front.page.map((v) => v.toFixed(1)).join(',') : null;
    const steady = key !== null && key === settledAt;
    settledAt = key;
    if (!steady) await page.waitForTimeout(100);
    return steady;
  });
  const { s: before, front } = await frontPoint();
  await page.touchscreen.tap(front.page[0], front.page[1]);
  await until(page, 'the tapped stickman to leave the grid',
              async () => (await page.evaluate(() => Module.shelf.state().state.grid.length)) < before.state.grid.length);
  log('360x800 turned sideways: the card shows and the game pauses; turned back, it resumes and takes taps');
  await context.close();

  // A tablet turned (short side 768) and a desktop window (no touch screen) keep the column.
  for (const [label, options, turned] of [
    ['tablet 768x1024 turned', { viewport: { width: 768, height: 1024 }, deviceScaleFactor: 2 }, { width: 1024, height: 768 }],
    ['desktop window 900x420', { viewport: { width: 420, height: 900 }, deviceScaleFactor: 1, hasTouch: false, isMobile: false },
     { width: 900, height: 420 }],
  ]) {
    const { context: c, page: p } = await phonePage(browser, { name: label, ...options }, options);
    await openBoard(p, levelUrl(base, 1));
    await p.setViewportSize(turned);
    await until(p, `${label}: the canvas to follow`, () => p.evaluate((w) => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      return r.height === w.height && r.width === Math.floor(w.height * 9 / 16);
    }, turned));
    await p.waitForTimeout(200);
    assert.equal(await card(p).isVisible(), false, `${label}: no card`);
    assert.equal(await timeScale(p), 1, `${label}: the game runs`);
    log(`${label}: the portrait column, no card, the game runs`);
    await c.close();
  }
}

runChecks(site, 'web layout', problems, async (url, browser) => {
  for (const phone of PHONES) await boardFillsThePhone(browser, url, phone);
  await insetsFollowMidLevel(browser, url);
  await sidewaysPhoneWaits(browser, url);
});
