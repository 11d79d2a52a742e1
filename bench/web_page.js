// The browser page's figures, in headless Chromium (software rasterising, as a machine
// without a GPU): its files gzipped, start to first drawn frame (first visit from the local
// server, second from the service worker), and the main thread's milliseconds a frame in
// every scene (the module's frame plus the drawing) over PW_BENCH_SECONDS (10) each.
//   node bench/web_page.js [SITE]     (after ./scripts/play --web or ./scripts/test)
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { execFileSync } = require('child_process');
const { chromium } = require('../tests/web/node_modules/playwright-core');
const { serve } = require('../scripts/serve-site.js');

const SITE = process.argv[2] || path.join(__dirname, '../build-web/site');
const SECONDS = Number(process.env.PW_BENCH_SECONDS || 10);

function sizes() {
  let all = 0;
  const rows = [];
  const walk = (dir) => {
    for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
      const p = path.join(dir, e.name);
      if (e.isDirectory()) { walk(p); continue; }
      const gz = zlib.gzipSync(fs.readFileSync(p), { level: 9 }).length;
      all += gz;
      rows.push([path.relative(SITE, p), gz]);
    }
  };
  walk(SITE);
  rows.sort((a, b) => b[1] - a[1]);
  for (const [f, gz] of rows.slice(0, 6)) console.log(`  ${f}: ${(gz / 1024).toFixed(1)} KB gzipped`);
  console.log(`site: ${(all / 1024).toFixed(1)} KB gzipped in all (${rows.length} files)`);
}

(async () => {
  sizes();
  const server = await serve(SITE);
  const executablePath = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  const browser = await chromium.launch({ executablePath, args: ['--no-sandbox', '--disable-gpu'] });
  const ready = (page) => page.waitForFunction(() => window.pedalworks && window.pedalworks.firstFrame() > 0);

  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, hasTouch: true });
  const page = await context.newPage();
  await page.goto(server.url);
  await ready(page);
  const cold = await page.evaluate(() => window.pedalworks.firstFrame());
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.reload();
  await ready(page);
  const warm = await page.evaluate(() => window.pedalworks.firstFrame());
  console.log(`first drawn frame: ${cold.toFixed(0)} ms first visit, ${warm.toFixed(0)} ms second visit`);

  for (let n = 1; n <= 13; ++n) {
    await page.goto(`${server.url}?scene=Scene${n}&seed=3`);
    await ready(page);
    await page.waitForTimeout(1000);  // the scene's pictures made
    const a = await page.evaluate(() => window.pedalworks.work());
    await page.waitForTimeout(SECONDS * 1000);
    const b = await page.evaluate(() => window.pedalworks.work());
    const frames = b.frames - a.frames;
    console.log(`Scene${n}: ${((b.ms - a.ms) / frames).toFixed(2)} ms a frame on the main thread, ` +
                `${(frames / SECONDS).toFixed(1)} frames a second`);
  }
  await browser.close();
  server.close();
})();
