// The page's start in headless Chromium (software rasterising), a fresh visitor each time:
// the first drawn frame, the moment all of the menu's pictures are in, the longest the main
// thread was held in the first 2 s of the menu (the longest frame, and the longest task of
// any kind from the Long Tasks API), and the frames of those 2 s that did not come at 60 a
// second (the browser's frame times, which hold all of the main thread's work, the frame's
// and any other). Given two sites it runs them in interleaved pairs, so that the machine's
// load falls on both alike, and prints the medians.
//   node bench/web_start.js SITE [OTHER_SITE]     (PW_BENCH_PAIRS runs of each, 7)
'use strict';
const path = require('path');
const { execFileSync } = require('child_process');
const { chromium } = require('../tests/web/node_modules/playwright-core');
const { serve } = require('../scripts/serve-site.js');

const SITES = process.argv.slice(2);
if (!SITES.length) SITES.push(path.join(__dirname, '../build-web/site'));
const RUNS = Number(process.env.PW_BENCH_PAIRS || 7);

// Before the page's own script: every long task and every frame's time written down, and a
// way to wait for the page without the driver's help.
function watchLongTasks() {
  window.pwLongTasks = [];
  window.pwFrames = [];
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (f) => raf((t) => {
    const begin = performance.now();
    f(t);
    window.pwFrames.push({ at: begin, t, ms: performance.now() - begin });
  });
  window.pwUntil = (check) => new Promise((done) => {
    const poll = () => (check() ? done(performance.now()) : setTimeout(poll, 4));
    poll();
  });
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) window.pwLongTasks.push({ at: e.startTime, ms: e.duration });
  }).observe({ type: 'longtask', buffered: true });
}

async function once(browser, url) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, hasTouch: true });
  await context.addInitScript(watchLongTasks);
  const page = await context.newPage();
  await page.goto(url);
  // Waited for inside the page, by a timer: the driver's own waiting (its script of some
  // 300 KB evaluated during the first frames) would be counted as the page's.
  await page.evaluate(() => window.pwUntil(() => window.pedalworks && window.pedalworks.firstFrame() > 0));
  const picturesIn = await page.evaluate(() => window.pwUntil(() => window.pedalworks.picturesPending() === 0));
  await page.evaluate(() => window.pwUntil(() => performance.now() > window.pedalworks.firstFrame() + 2000));
  const r = await page.evaluate(() => {
    const first = window.pedalworks.firstFrame();
    const tasks = window.pwLongTasks.filter((t) => t.at < first + 2000).map((t) => t.ms);
    const frames = window.pwFrames.filter((f) => f.at < first + 2000);
    const worst = frames.reduce((w, f, i) => (f.ms > w.ms ? { ms: f.ms, i } : w), { ms: 0, i: -1 });
    const later = Math.max(0, ...frames.slice(2).map((f) => f.ms));
    // From the third frame on, each frame's time after the one before, in 60ths of a second.
    const gaps = frames.slice(2).map((f, i) => (f.t - frames[i + 1].t) * 60 / 1000);
    return { first, worstFrame: worst.ms, worstAt: worst.i, worstLater: later,
             missed: gaps.reduce((n, g) => n + Math.max(0, Math.round(g) - 1), 0),
             longestGap: Math.max(0, ...gaps) * 1000 / 60, longestTask: Math.max(0, ...tasks) };
  });
  await context.close();
  return { ...r, picturesIn };
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

(async () => {
  const servers = await Promise.all(SITES.map((s) => serve(s)));
  const executablePath = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  const browser = await chromium.launch({ executablePath, args: ['--no-sandbox', '--disable-gpu'] });
  const runs = SITES.map(() => []);
  for (let i = 0; i < RUNS; ++i)
    for (let s = 0; s < SITES.length; ++s) runs[s].push(await once(browser, servers[s].url));
  const keys = ['first', 'picturesIn', 'worstFrame', 'worstAt', 'worstLater', 'missed', 'longestGap',
                'longestTask'];
  const names = { first: 'first drawn frame', picturesIn: 'menu pictures in',
                  worstFrame: 'longest frame in 2 s', worstAt: 'which frame (0: the first)',
                  worstLater: 'longest frame from the third on',
                  missed: 'frames missed from the third on (of 60 a second)',
                  longestGap: 'longest time between frames from the third on',
                  longestTask: 'longest task in 2 s' };
  for (let s = 0; s < SITES.length; ++s) {
    console.log(`${SITES[s]} (${RUNS} runs, medians; range in brackets):`);
    for (const k of keys) {
      const xs = runs[s].map((r) => r[k]);
      const unit = k === 'worstAt' || k === 'missed' ? '' : ' ms';
      console.log(`  ${names[k]}: ${median(xs).toFixed(0)}${unit} (${Math.min(...xs).toFixed(0)}-` +
                  `${Math.max(...xs).toFixed(0)})`);
    }
  }
  if (SITES.length === 2)
    for (const k of keys.filter((k) => k !== 'worstAt' && k !== 'missed'))
      console.log(`ratio second/first, ${names[k]}: ` +
                  `${median(runs[0].map((r, i) => runs[1][i][k] / Math.max(1, r[k]))).toFixed(2)}`);
  await browser.close();
  for (const s of servers) s.close();
})();
