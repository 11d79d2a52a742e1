// The page in headless Chromium with touch: real touches reach the game, the settings
// survive a reload, a second visit starts offline, nothing is asked of another origin, and
// the scenes look as they do on the desktop. Needs the built site (PW_SITE, else
// build-web/site) and Debian's chromium on PATH; PW_DESKTOP_SHOTS names the folder of the
// desktop's screenshots to compare with.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const { chromium } = require('playwright-core');
const { serve } = require('../../scripts/serve-site.js');

const SITE = process.env.PW_SITE || path.join(__dirname, '../../build-web/site');
let server, browser;

before(async () => {
  server = await serve(SITE);
  const executablePath = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  browser = await chromium.launch({ executablePath, args: ['--no-sandbox'] });
});
after(async () => {
  await browser.close();
  server.close();
});

// A fresh visitor on a touch screen, with every request the page makes written down.
async function visit(query = '', { beforeStart = null, locale = 'en-US' } = {}) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, hasTouch: true, locale });
  if (beforeStart) await context.addInitScript(beforeStart);
  const page = await context.newPage();
  const requests = [];
  context.on('request', (r) => requests.push(r.url()));
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await open(page, query);
  return { context, page, requests, errors };
}
async function open(page, query, reload = false) {
  if (reload) await page.reload(); else await page.goto(server.url + '?control' + query);
  await page.waitForFunction(() => window.pedalworks && window.pedalworks.firstFrame() > 0);
}
const control = (page, line) => page.evaluate((l) => JSON.parse(window.pedalworks.control(l)), line);
async function until(page, line, check, what) {
  for (let i = 0; i < 200; ++i) {
    if (check(await control(page, line))) return;
    await page.waitForTimeout(50);
  }
  assert.fail(`waited for ${what}`);
}
// A finger pressed at one object and lifted at another's touch area, moving on the way.
async function drag(page, from, to) {
  const cdp = await page.context().newCDPSession(page);
  const a = await settled(page, from), b = await settled(page, to);
  const touch = (type, p) => cdp.send('Input.dispatchTouchEvent',
    { type, touchPoints: type === 'touchEnd' ? [] : [{ x: p.x, y: p.y }] });
  await touch('touchStart', a);
  for (let i = 1; i <= 20; ++i) {
    await touch('touchMove', { x: a.x + (b.x - a.x) * i / 20, y: a.y + (b.y - a.y) * i / 20 });
    await page.waitForTimeout(16);
  }
  await touch('touchEnd', b);
}
// Where an object is once it is on the screen and has come to rest (buttons slide in).
async function settled(page, name) {
  let last = null;
  for (let i = 0; i < 100; ++i) {
    const p = await control(page, `where ${name}`);
    const seen = p.x > 0 && p.x < 1280 && p.y > 0 && p.y < 720;
    if (seen && last && Math.abs(p.x - last.x) < 0.5 && Math.abs(p.y - last.y) < 0.5) return p;
    last = p;
    await page.waitForTimeout(100);
  }
  assert.fail(`${name} did not come to rest`);
}
async function tap(page, name) {
  const p = await settled(page, name);
  await page.touchscreen.tap(p.x, p.y);
}

test('a first visit: the privacy popup, accepted and played by touch, kept over a reload', async () => {
  const { context, page, errors } = await visit();
  await until(page, 'find privacyPopup', (o) => o.active, 'the privacy popup');
  await tap(page, 'privacyOk');
  await until(page, 'find privacyPopup', (o) => !o.active, 'the popup to close');
  await tap(page, 'play');
  await until(page, 'scene', (s) => s.scene === 'Scene2', 'Scene2');
  // The first touch started the sound: the mixer's sum goes to the audio thread.
  assert.ok(await page.evaluate(() => window.pedalworks.soundHanded()) > 0, 'sound handed over');
  // The container, dragged by a finger onto the cooker, is locked there and pours.
  await until(page, 'find container', (o) => o.behaviours.includes('dg'), 'a draggable container');
  await drag(page, 'container', 'cooker');
  await until(page, 'find container', (o) => !o.behaviours.includes('dg'), 'the container locked');
  await until(page, 'find metalpar', (o) => o.particles.playing, 'the metal to pour');

  await open(page, '', true);
  assert.strictEqual((await control(page, 'prefs')).FirstTimeGamePlay, 1);
  const shown = await control(page, 'find privacyPopup');
  assert.ok(!shown.active || shown.error, 'no popup on the second visit');
  // A parent types the gate's answer on the number row.
  await tap(page, 'parents');
  await until(page, 'find gatePanel', (o) => o.active, 'the grown-up gate');
  const words = ['zero', 'one', 'two', 'three', 'four', 'five', 'six', 'seven', 'eight', 'nine'];
  const asked = (await control(page, 'find gateText')).text.match(/tap (.*)\./)[1].split(', ');
  for (const word of asked) await page.keyboard.press('Digit' + words.indexOf(word));
  await until(page, 'find parentsPanel', (o) => o.active, 'the parents\' panel');
  await tap(page, 'parentsClose');
  await until(page, 'find parentsPanel', (o) => !o.active, 'the parents\' panel to close');
  // The back button and Escape ask whether to leave.
  for (const ask of [() => page.goBack({ waitUntil: 'commit' }).catch(() => {}), () => page.keyboard.press('Escape')]) {
    await ask();
    await until(page, 'find ExitDialog', (o) => o.position[0] === 0, 'the exit question');
    await tap(page, 'BtnNo');
    await until(page, 'find ExitDialog', (o) => o.position[0] !== 0, 'the exit question to go');
  }
  // Yes leaves the game for a quiet closing screen, whose button plays again.
  await page.keyboard.press('Escape');
  await until(page, 'find ExitDialog', (o) => o.position[0] === 0, 'the exit question');
  await tap(page, 'BtnYes');
  await page.waitForSelector('#closed', { state: 'visible' });
  await page.tap('#again');
  await page.waitForFunction(() => window.pedalworks && window.pedalworks.firstFrame() > 0);
  assert.strictEqual((await control(page, 'scene')).scene, 'Scene1');
  assert.deepStrictEqual(errors, []);
  await context.close();
});

test('a game controller moves the focus and acts', async () => {
  // One pad in the standard layout, its buttons set by the test.
  const { context, page } = await visit('', { beforeStart: () => {
    const pad = { index: 0, id: 'test pad', connected: true, mapping: 'standard', timestamp: 0, axes: [0, 0, 0, 0],
                  buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })) };
    Object.defineProperty(navigator, 'getGamepads', { value: () => [pad, null, null, null] });
    window.testPad = (button, down) => { Object.assign(pad.buttons[button], { pressed: down, value: down ? 1 : 0 }); };
  } });
  const press = async (button) => {
    await page.evaluate((b) => window.testPad(b, true), button);
    await page.waitForTimeout(150);  // held over several frames: one press
    await page.evaluate((b) => window.testPad(b, false), button);
    await page.waitForTimeout(50);
  };
  await until(page, 'find privacyPopup', (o) => o.active, 'the privacy popup');
  await press(15);  // the D-pad's right: the focus appears on the first button
  await until(page, 'focus', (f) => f.focus === 'privacyClose', 'the focus on the popup\'s corner');
  await press(13);  // down, to the button below it
  await until(page, 'focus', (f) => f.focus === 'privacyOk', 'the focus on the popup\'s button');
  await press(0);  // A
  await until(page, 'find privacyPopup', (o) => !o.active, 'the popup to close');
  await context.close();
});

test('a second visit starts offline, and no request leaves the page\'s origin', async () => {
  const { context, page, requests } = await visit();
  await page.evaluate(() => navigator.serviceWorker.ready);
  const first = await page.evaluate(() => window.pedalworks.firstFrame());
  await context.setOffline(true);
  await open(page, '', true);
  const second = await page.evaluate(() => window.pedalworks.firstFrame());
  console.log(`first drawn frame: ${first.toFixed(0)} ms, offline second visit ${second.toFixed(0)} ms`);
  assert.strictEqual((await control(page, 'scene')).scene, 'Scene1');
  const origin = new URL(server.url).origin;
  const foreign = requests.filter((u) => new URL(u).origin !== origin);
  assert.deepStrictEqual(foreign, []);
  await context.close();
});

// Each scene's picture against the desktop's at the same seed and moment (PW_DESKTOP_SHOTS:
// SHOT.png, --screenshot --at 3 --seed 3 from a fresh data dir, SHOT the scene and, for a
// parent's text in a long language, the language); the page's own goes beside it as
// page-SHOT.png. The browser rasterises the art itself, so edges and gradients differ
// a little: the mean difference and the share of pixels far off (a thing missing, moved or
// in another colour) stay small.
const SHOTS = process.env.PW_DESKTOP_SHOTS;
const shots = [{ scene: 'Scene1' }, { scene: 'Scene1', lang: 'ru' }, { scene: 'Scene2' }, { scene: 'Scene8' },
               { scene: 'Scene13' }];
for (const { scene, lang } of shots) {
  const shot = lang ? `${scene}-${lang}` : scene;
  test(`${shot} looks as it does on the desktop`, { skip: !SHOTS }, async () => {
    const { context, page } = await visit(`&paused&seed=3&scene=${scene}`, { locale: lang });
    await control(page, 'step 3');
    await page.waitForFunction(() => window.pedalworks.picturesPending() === 0);
    await page.waitForTimeout(300);  // drawn once more with every picture in
    await page.locator('#game').screenshot({ path: path.join(SHOTS, `page-${shot}.png`) });
    const png = fs.readFileSync(path.join(SHOTS, `${shot}.png`)).toString('base64');
    const d = await page.evaluate(async (b64) => {
      const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
      const want = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
      const game = document.getElementById('game');
      const read = (src) => {
        const c = new OffscreenCanvas(1280, 720), x = c.getContext('2d');
        x.drawImage(src, 0, 0, 1280, 720);
        return x.getImageData(0, 0, 1280, 720).data;
      };
      const a = read(want), b = read(game);
      let sum = 0, far = 0;
      for (let i = 0; i < a.length; i += 4) {
        const e = Math.max(Math.abs(a[i] - b[i]), Math.abs(a[i + 1] - b[i + 1]), Math.abs(a[i + 2] - b[i + 2]));
        sum += e;
        if (e > 64) ++far;
      }
      return { mean: sum / (a.length / 4), far: far / (a.length / 4) };
    }, png);
    console.log(`${shot} against the desktop: mean difference ${d.mean.toFixed(2)} of 255, ${(d.far * 100).toFixed(2)}% of pixels far off`);
    assert.ok(d.mean < 6 && d.far < 0.03, JSON.stringify(d));
    await context.close();
  });
}
