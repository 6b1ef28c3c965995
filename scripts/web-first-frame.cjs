// The page's first-frame time in headless chromium (software GL), from a local server:
// a first visit (empty cache) and a reload (the service worker's copy), N times each.
//   node scripts/web-first-frame.cjs BASE_URL NODE_MODULES [N]
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const [base, modules, n = '3'] = process.argv.slice(2);
const puppeteer = require(path.resolve(modules, 'puppeteer-core'));

(async () => {
  const first = [], again = [];
  for (let i = 0; i < +n; ++i) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'lastwall-ff-'));
    const args = ['--use-gl=swiftshader', '--enable-unsafe-swiftshader', '--disable-gpu-sandbox',
      '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'];
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, userDataDir: profile, args,
      defaultViewport: { width: 540, height: 960 } });
    const page = await browser.newPage();
    for (const into of [first, again]) {
      await page.goto(base + 'index.html?data=fresh', { waitUntil: 'load' });
      await page.waitForFunction(() => window.lastwallFirstFrameMs !== undefined, { timeout: 60000 });
      into.push(await page.evaluate(() => window.lastwallFirstFrameMs));
      await page.evaluate(() => navigator.serviceWorker.ready);
    }
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  const show = (v) => v.map((x) => Math.round(x)).join(', ') + ' ms (median ' + Math.round(v.slice().sort((a, b) => a - b)[v.length >> 1]) + ')';
  console.log('first visit: ' + show(first));
  console.log('reload:      ' + show(again));
})();
