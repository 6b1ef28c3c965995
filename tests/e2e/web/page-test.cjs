// The page in a real browser: Debian's chromium, headless with its software GL, driven over the
// DevTools protocol. One visit plays: the main menu shows with its start button, a script taps
// it and the battle shows with its pause button; the console shows no error. Then a reload
// reads the saved preferences back in the game, and with the server stopped another reload
// still starts the game from the offline copy. A lost WebGL context comes back. A second tab on the same site while the first is
// open says the game is open elsewhere, plays, and leaves the first tab's saved progress alone.
//   node page-test.cjs SITE_FOLDER OUT_FOLDER NODE_MODULES
// Exit 0 when every check holds, 1 otherwise (each failed check is named).
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const [site, outDir, modules] = process.argv.slice(2);
const puppeteer = require(path.resolve(modules, 'puppeteer-core'));
const root = path.resolve(__dirname, '..', '..', '..');  // tests/e2e/web -> the repository
const W = 270, H = 480;  // smaller than a phone: software GL draws it faster
const failures = [];
let passed = 0;
function check(ok, what) {
  if (ok) {
    passed += 1;
    console.log('  ok    ' + what);
  } else {
    failures.push(what);
    console.log('  FAIL  ' + what);
  }
  return ok;
}

function startServer() {
  const server = spawn('python3', [path.join(root, 'scripts', 'web-serve.py'), site, '--port', '0',
    '--extra', 'tests=' + path.join(root, 'tests', 'e2e', 'web')], { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    let text = '';
    server.stdout.on('data', (d) => {
      text += d;
      const m = text.match(/http:\/\/127\.0\.0\.1:(\d+)\//);
      if (m) resolve({ server, base: m[0] });
    });
    server.on('exit', (code) => reject(new Error('the server stopped (' + code + ')')));
  });
}

// In the page: where a named element is and whether the canvas shows it in its own colour
// (at a quarter of its rect, as the desktop's screenshot tests look).
function probeInPage(name) {
  const info = JSON.parse(Module.ccall('lastwall_probe', 'string', ['string'], [name]));
  if (!info.found) return info;
  const gl = document.getElementById('canvas');
  const c = document.createElement('canvas');
  c.width = gl.width;
  c.height = gl.height;
  const ctx = c.getContext('2d');
  ctx.drawImage(gl, 0, 0);
  const sx = gl.width / info.screen[0], sy = gl.height / info.screen[1];
  const x = Math.round((info.x0 + (info.x1 - info.x0) * 0.25) * sx);
  const y = Math.round((info.y0 + (info.y1 - info.y0) * 0.25) * sy);
  const d = ctx.getImageData(Math.min(Math.max(x, 0), c.width - 1), Math.min(Math.max(c.height - 1 - y, 0), c.height - 1), 1, 1).data;
  const p = [d[0] / 255, d[1] / 255, d[2] / 255], q = info.color;
  const len = (v) => Math.hypot(v[0], v[1], v[2]);
  const pl = len(p), ql = len(q);
  const cosine = pl > 0.03 && ql > 0.03 ? (p[0] * q[0] + p[1] * q[1] + p[2] * q[2]) / (pl * ql) : 0;
  info.pixel = p;
  // For a picture that comes out black: the canvas's size and whether its context was lost.
  const own = gl.getContext('webgl2');
  info.canvas = [gl.width, gl.height, own ? (own.isContextLost() ? 'lost' : 'live') : 'none'];
  info.drawn = cosine > 0.985 && pl / ql > 0.35 && pl / ql < 1.8;
  // A coarse fingerprint of the whole picture, to tell two screens apart.
  const small = document.createElement('canvas');
  small.width = 16;
  small.height = 16;
  small.getContext('2d').drawImage(gl, 0, 0, 16, 16);
  info.thumb = Array.from(small.getContext('2d').getImageData(0, 0, 16, 16).data);
  return info;
}

async function waitFrames(page, what, timeout) {
  try {
    await page.waitForFunction(() => window.Module && Module.framesDrawn > 0, { timeout, polling: 100 });
    return true;
  } catch (e) {
    return check(false, what + ' (no frame within ' + timeout / 1000 + ' s)');
  }
}

// Every stored preference of the usual save (key -> stored text), as the browser holds them.
function storedPrefs(page) {
  return page.evaluate(() => {
    const out = {};
    for (let i = 0; i < localStorage.length; ++i) {
      const k = localStorage.key(i);
      if (k.startsWith('lastwall:prefs')) out[k] = localStorage.getItem(k);
    }
    return out;
  });
}

// The page as the browser shows it or hides it (a tab in the background): the game stands still.
function setHidden(page, hidden) {
  return page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
    return Module.gameSeconds;
  }, hidden);
}

async function waitGameTime(page, seconds) {
  await page.waitForFunction((s) => window.Module && Module.gameSeconds >= s, { timeout: 120000, polling: 'raf' }, seconds);
}

async function main() {
  fs.mkdirSync(outDir, { recursive: true });
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'lastwall-chromium-'));
  let { server, base } = await startServer();
  const args = ['--use-gl=swiftshader', '--enable-unsafe-swiftshader', '--disable-gpu-sandbox',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
    '--autoplay-policy=user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, userDataDir: profile, args,
    defaultViewport: { width: W, height: H, deviceScaleFactor: 1, hasTouch: true },
  });
  const errors = [];
  try {
    const page = await browser.newPage();
    page.on('console', (m) => {
      // The entry the test plants as damaged is reported as it is dropped, as it should be.
      if (m.type() === 'error' && !m.text().includes('PageTestDamaged')) errors.push(m.text());
    });
    page.on('pageerror', (e) => errors.push('uncaught: ' + e.message));

    // 1. The first visit: menu, tap, battle.
    const started = Date.now();
    await page.goto(base + 'index.html?seed=7&script=/tests/tap-play.json', { waitUntil: 'load' });
    if (!(await waitFrames(page, 'the game draws', 60000))) throw new Error('no game');
    const firstFrame = await page.evaluate(() => window.lastwallFirstFrameMs);
    page.lastwallStarted = started;
    console.log('  first frame ' + Math.round(firstFrame) + ' ms after navigation (' + (Date.now() - started) + ' ms wall)');
    // The menu comes up under its loading cover; the script taps at 8 s.
    let menu = { found: false };
    for (let t = 4; t <= 7.5 && !menu.drawn; t += 0.5) {
      await waitGameTime(page, t);
      menu = await page.evaluate(probeInPage, 'StartButton');
    }
    // Then once the cover has cleared (the desktop's menu picture is at 6 s).
    await waitGameTime(page, Math.min(7.8, Math.max(6, (await page.evaluate(() => Module.gameSeconds)) + 1)));
    menu = await page.evaluate(probeInPage, 'StartButton');
    await page.screenshot({ path: path.join(outDir, 'menu.png') });
    check(menu.found && menu.active, 'the main menu has its start button');
    check(menu.drawn === true, 'the start button is drawn in its colour (pixel ' + JSON.stringify(menu.pixel) + ' colour ' + JSON.stringify(menu.color) + ' canvas ' + JSON.stringify(menu.canvas) + ')');

    await waitGameTime(page, 12.0);
    const pause = await page.evaluate(probeInPage, 'PauseButton');
    const start = await page.evaluate(probeInPage, 'StartButton');
    await page.screenshot({ path: path.join(outDir, 'battle.png') });
    check(!start.found || !start.active, 'the tap on the start button left the menu');
    check(pause.found && pause.active && pause.drawn === true, 'the battle shows its pause button in its colour');
    const diff = menu.thumb && pause.thumb ? menu.thumb.reduce((s, v, i) => s + Math.abs(v - pause.thumb[i]), 0) / menu.thumb.length : 0;
    check(diff > 8, 'the battle view is another picture than the menu (mean difference ' + diff.toFixed(1) + ')');

    // 1b. The browser takes the WebGL context away (as a GPU reset or a phone's memory pressure
    // does) and gives it back: the game draws again.
    const lost = await page.evaluate(() => {
      const ext = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
      if (!ext) return false;
      ext.loseContext();
      setTimeout(() => ext.restoreContext(), 300);
      return true;
    });
    if (check(lost, 'the browser can take the context away (WEBGL_lose_context)')) {
      await new Promise((r) => setTimeout(r, 600));
      await waitGameTime(page, (await page.evaluate(() => Module.gameSeconds)) + 1.0);
      const back = await page.evaluate(probeInPage, 'PauseButton');
      check(back.drawn === true, 'after the context is lost and given back the battle is drawn again (canvas ' +
        JSON.stringify(back.canvas) + ', pixel ' + JSON.stringify(back.pixel) + ')');
    }

    // 2. A second tab while the first is open: it says so on screen, shows the saved progress
    // and saves nothing. The first tab stands in the background meanwhile, so any change to the
    // store is the second tab's. A damaged entry planted in the store is one a tab that owns
    // the store drops as it loads; the second tab must leave even that.
    const texts = JSON.parse(fs.readFileSync(path.join(root, 'data', 'texts.json'), 'utf8'));
    const elsewhere = Object.values(texts['notice.open_elsewhere']);
    await setHidden(page, true);
    const planted = 'lastwall:prefs.sqlite3:PageTestDamaged';
    await page.evaluate((k) => localStorage.setItem(k, 'no type tag'), planted);
    const beforeSecond = await storedPrefs(page);
    const second = await browser.newPage();
    second.on('console', (m) => {
      if (m.type() === 'error' && !m.text().includes('PageTestDamaged')) errors.push('second tab: ' + m.text());
    });
    second.on('pageerror', (e) => errors.push('second tab uncaught: ' + e.message));
    await second.goto(base + 'index.html?seed=8&script=/tests/tap-play.json', { waitUntil: 'load' });
    if (await waitFrames(second, 'the second tab draws', 60000)) {
      await waitGameTime(second, 9.5);
      const notice = await second.evaluate(() => JSON.parse(Module.ccall('lastwall_probe', 'string', ['string'], ['SaveStatusText'])));
      const played = await second.evaluate(() => JSON.parse(Module.ccall('lastwall_probe', 'string', ['string'], ['StartButton'])));
      await second.screenshot({ path: path.join(outDir, 'second-tab.png') });
      check(notice.found && notice.active && notice.alpha > 0.9 && elsewhere.includes(notice.text),
        'a second tab says the game is open elsewhere (' + JSON.stringify({ text: notice.text, alpha: notice.alpha }) + ')');
      check(!played.found || !played.active, 'the second tab plays: its tap left the menu');
      const afterSecond = await storedPrefs(second);
      const changed = Object.keys({ ...beforeSecond, ...afterSecond }).filter((k) => beforeSecond[k] !== afterSecond[k]);
      check(Object.keys(beforeSecond).length > 1 && changed.length === 0,
        "the second tab leaves the first tab's saved progress as it was" + (changed.length ? ': ' + changed.slice(0, 5).join(', ') : ''));
    }
    await second.close();
    await setHidden(page, false);
    const firstNotice = await page.evaluate(() => JSON.parse(Module.ccall('lastwall_probe', 'string', ['string'], ['SaveStatusText'])));
    check(firstNotice.found && firstNotice.alpha < 0.1, 'the first tab shows no notice (alpha ' + firstNotice.alpha + ')');

    // 3. Prefs in the browser's storage survive a reload and the game reads them back; the tab
    // owns the store again after the reload, and drops the damaged entry as it loads.
    const stored = await storedPrefs(page);
    delete stored[planted];
    const keys = Object.keys(stored);
    check(keys.length > 0, 'the game saved preferences in the browser storage (' + keys.length + ' keys)');
    await page.goto(base + 'index.html', { waitUntil: 'load' });
    await waitFrames(page, 'the reloaded game draws', 60000);
    let same = 0;
    const differing = [];
    for (const k of keys) {
      const key = k.substring(k.indexOf(':', 'lastwall:'.length) + 1);
      const read = await page.evaluate((n) => Module.ccall('lastwall_pref', 'string', ['string'], [n]), key);
      const tag = stored[k].substring(0, 2), value = stored[k].substring(2);
      let ok = false;
      if (tag === 'i:') ok = read.startsWith('i:' + value + ' ');
      else if (tag === 'f:') ok = Math.abs(parseFloat(read.split(' ')[1].substring(2)) - parseFloat(value)) < 1e-4;
      else if (tag === 's:') ok = read.substring(read.indexOf(' s:') + 3) === value;
      if (ok) same += 1; else differing.push(key + ' stored ' + stored[k] + ' read ' + read);
    }
    check(keys.length > 0 && same === keys.length, 'after a reload the game reads every saved preference back' +
      (differing.length ? ': ' + differing.slice(0, 3).join('; ') : ''));
    await waitGameTime(page, 6);
    const owned = await page.evaluate((k) => ({ planted: localStorage.getItem(k),
      notice: JSON.parse(Module.ccall('lastwall_probe', 'string', ['string'], ['SaveStatusText'])).alpha }), planted);
    check(owned.planted === null && owned.notice < 0.1, 'the reloaded tab owns the store again (' + JSON.stringify(owned) + ')');

    // 4. Offline: the service worker has the game's files; with the server gone it still starts.
    const cached = await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      const names = await caches.keys();
      const c = names.length ? await caches.open(names[0]) : null;
      const hits = c ? await Promise.all(['lastwall.wasm', 'lastwall.data', 'lastwall.js', 'index.html'].map((f) => c.match(f))) : [];
      return { controlled: !!navigator.serviceWorker.controller, files: hits.filter(Boolean).length };
    });
    check(cached.controlled && cached.files === 4, 'the offline copy holds the game (' + JSON.stringify(cached) + ')');
    server.kill();
    await new Promise((r) => server.once('exit', r));
    server = null;
    const errorsOnline = errors.length;
    await page.reload({ waitUntil: 'load' });
    if (await waitFrames(page, 'the game starts with the server stopped', 60000)) {
      let offline = { found: false };
      for (let t = 4; t <= 11.5 && !offline.drawn; t += 0.5) {
        await waitGameTime(page, t);
        offline = await page.evaluate(probeInPage, 'StartButton');
      }
      check(offline.found && offline.active && offline.drawn === true, 'with the server stopped a reload still starts the game');

      // 5. A hidden tab stands still and goes on when shown again.
      const atHide = await setHidden(page, true);
      await new Promise((r) => setTimeout(r, 1500));
      const whileHidden = await page.evaluate(() => Module.gameSeconds);
      await setHidden(page, false);
      await new Promise((r) => setTimeout(r, 1500));
      const afterShown = await page.evaluate(() => Module.gameSeconds);
      check(whileHidden === atHide && afterShown > whileHidden, 'a hidden tab pauses the game and showing it resumes (' +
        [atHide, whileHidden, afterShown].map((v) => v.toFixed(2)).join(' → ') + ' s)');

      // 6. A finger on the start button plays, and that first touch starts the sound.
      // The game's menu lets its first touch pass without pressing (the desktop's too), so a
      // second tap follows when the first did not play.
      const b = offline;
      const tx = (b.x0 + b.x1) / 2 * W / b.screen[0], ty = H - (b.y0 + b.y1) / 2 * H / b.screen[1];
      let after = b;
      for (let tap = 0; tap < 2 && after.active; ++tap) {
        await page.touchscreen.touchStart(tx, ty);
        await waitGameTime(page, (await page.evaluate(() => Module.gameSeconds)) + 0.3);
        await page.touchscreen.touchEnd();
        await waitGameTime(page, (await page.evaluate(() => Module.gameSeconds)) + 1.5);
        after = await page.evaluate(probeInPage, 'StartButton');
      }
      check(!after.active, 'a finger on the start button leaves the menu');
      // 7. A wide high-DPI window: a portrait column in the middle, drawn at the screen's pixels.
      await page.setViewport({ width: 800, height: 450, deviceScaleFactor: 2, hasTouch: true });
      await waitGameTime(page, (await page.evaluate(() => Module.gameSeconds)) + 0.5);
      const shape = await page.evaluate(() => {
        const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
        return { left: r.left, width: r.width, height: r.height, pixels: [c.width, c.height],
          screen: JSON.parse(Module.ccall('lastwall_probe', 'string', ['string'], ['PauseButton'])).screen };
      });
      check(Math.abs(shape.width - 450 * 9 / 16) <= 1 && Math.abs(shape.left - (800 - shape.width) / 2) <= 1 &&
        shape.pixels[0] === Math.round(shape.width * 2) && shape.pixels[1] === 900 &&
        (!shape.screen || (shape.screen[0] === shape.pixels[0] && shape.screen[1] === 900)),
        'a wide window letterboxes the portrait game, drawn at twice the pixels on a 2x screen (' + JSON.stringify(shape) + ')');
      await page.screenshot({ path: path.join(outDir, 'wide.png') });

      const sound = await page.evaluate(() => ({ state: Module.lwAudio.ctx ? Module.lwAudio.ctx.state : 'none', pushed: Module.lwAudio.pushed || 0 }));
      check(sound.state === 'running' && sound.pushed > 0, 'the first touch starts the sound (' + JSON.stringify(sound) + ')');
    }
    // The browser's own check for a newer service worker fails with no server; that is no fault of the page.
    const offlineErrors = errors.slice(errorsOnline).filter((e) => !/sw\.js|ServiceWorker|service worker/i.test(e));
    check(errorsOnline === 0 && offlineErrors.length === 0, 'the console shows no error' +
      (errors.length ? ': ' + errors.slice(0, 5).join(' | ') : ''));
  } finally {
    await browser.close();
    if (server) server.kill();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().then(() => {
  console.log(passed + ' passed, ' + failures.length + ' failed');
  process.exit(failures.length ? 1 : 0);
}, (e) => {
  console.log('page-test: ' + e.message);
  console.log(passed + ' passed, ' + (failures.length + 1) + ' failed');
  process.exit(1);
});
